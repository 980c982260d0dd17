#include "services/network/windows_system_proxy_service.h"

#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace {

struct SelectCase {
    const char* list;
    const char* scheme;
    const char* expected;  // nullptr: none
};

void PrintTo(const SelectCase& select, std::ostream* out) {
    *out << '"' << select.list << "\" for " << select.scheme;
}

class SelectProxy : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectProxy, ChoosesTheEntryForTheScheme) {
    const auto chosen = WindowsSystemProxyService::selectProxy(QString::fromUtf8(GetParam().list),
                                                               QString::fromUtf8(GetParam().scheme));
    if (GetParam().expected) {
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->toStdString(), GetParam().expected);
    } else {
        EXPECT_FALSE(chosen.has_value()) << chosen->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectProxy,
    ::testing::Values(SelectCase{"10.0.0.1:3128", "https", "http://10.0.0.1:3128"},
                      SelectCase{"10.0.0.1:3128", "ftp", "http://10.0.0.1:3128"},
                      SelectCase{"http=10.0.0.1:80;https=10.0.0.2:443", "https", "http://10.0.0.2:443"},
                      SelectCase{"http=10.0.0.1:80 https=10.0.0.2:443", "HTTP", "http://10.0.0.1:80"},
                      SelectCase{"https=10.0.0.2:443", "http", "http://10.0.0.2:443"},
                      SelectCase{"http=10.0.0.1:80", "https", "http://10.0.0.1:80"},
                      SelectCase{"socks=10.0.0.3:1080", "https", "socks5://10.0.0.3:1080"},
                      SelectCase{"https=socks5h://10.0.0.4:9050", "https", "socks5h://10.0.0.4:9050"},
                      SelectCase{"http=1.1.1.1:1;HTTP=2.2.2.2:2", "http", "http://2.2.2.2:2"},
                      SelectCase{"a:1;b:2", "http", "http://a:1"}, SelectCase{"=x:1", "http", "http://=x:1"},
                      SelectCase{"ftp=10.0.0.9:21", "https", nullptr}, SelectCase{"https=", "https", nullptr},
                      SelectCase{"  ", "https", nullptr}));

struct BypassCase {
    const char* link;
    const char* list;
    bool bypassed;
};

void PrintTo(const BypassCase& bypass, std::ostream* out) {
    *out << bypass.link << " with \"" << bypass.list << '"';
}

class Bypass : public ::testing::TestWithParam<BypassCase> {};

TEST_P(Bypass, FollowsTheBypassList) {
    EXPECT_EQ(WindowsSystemProxyService::isBypassed(QUrl(QString::fromUtf8(GetParam().link)),
                                                    QString::fromUtf8(GetParam().list)),
              GetParam().bypassed);
}

INSTANTIATE_TEST_SUITE_P(Table, Bypass,
                         ::testing::Values(BypassCase{"http://intranet/a", "<local>", true},
                                           BypassCase{"http://media.example.com/a", "<local>", false},
                                           BypassCase{"http://10.1.2.3/a", "<local>", false},
                                           BypassCase{"http://10.1.2.3/a", "10.*", true},
                                           BypassCase{"http://110.1.2.3/a", "10.*", false},
                                           BypassCase{"https://cdn.example.com/a", "https://*.example.com:443", true},
                                           BypassCase{"https://CDN.Example.com/a", "*.EXAMPLE.com", true},
                                           BypassCase{"https://example.com.evil.net/a", "*.example.com", false},
                                           BypassCase{"https://axexample.com/", "a.example.com", false},
                                           BypassCase{"https://example.com/", "", false}));

class ProxyService : public ::testing::Test {
protected:
    test_support::KeptLogLevel logLevel;
    TempAppData appData;
};

TEST_F(ProxyService, AnswersTheArgumentsAndKeepsCredentialsOutOfTheLog) {
    AppLogger::setCurrentLevel(LogLevel::trace);
    test_support::await(AppLogger::initialize());
    const WindowsSystemProxyService service([] {
        return std::optional(
            SystemProxySettings{QStringLiteral("https=alice:s3cret@10.0.0.2:443"), QStringLiteral("<local>")});
    });
    EXPECT_EQ(test_support::await(service.ytDlpArgsFor(QStringLiteral("https://example.com/v"))),
              (QStringList{QStringLiteral("--proxy"), QStringLiteral("http://alice:s3cret@10.0.0.2:443")}));
    EXPECT_TRUE(service.argsFor(QStringLiteral("http://intranet/v")).isEmpty());
    // A link that does not parse takes the https choice and is never bypassed.
    EXPECT_EQ(service.argsFor(QStringLiteral("not a link")).value(1),
              QStringLiteral("http://alice:s3cret@10.0.0.2:443"));
    AppLogger::flush();
    const QString log = test_support::await(AppLogger::getLogContent());
    AppLogger::close();
    EXPECT_TRUE(log.contains(QStringLiteral("Using Windows system proxy: http://***@10.0.0.2:443")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
}

TEST_F(ProxyService, DirectConnectionWhenNothingIsConfiguredOrTheReadFails) {
    EXPECT_TRUE(WindowsSystemProxyService([] { return std::optional<SystemProxySettings>(); })
                    .argsFor(QStringLiteral("https://example.com"))
                    .isEmpty());
    EXPECT_TRUE(WindowsSystemProxyService([]() -> std::optional<SystemProxySettings> {
                    throw std::runtime_error("missing system function InternetQueryOptionW");
                })
                    .argsFor(QStringLiteral("https://example.com"))
                    .isEmpty());
}

TEST(ProxyRedact, HidesUserInformationOnly) {
    EXPECT_EQ(WindowsSystemProxyService::redact(QStringLiteral("http://u:p@h:1")), QStringLiteral("http://***@h:1"));
    EXPECT_EQ(WindowsSystemProxyService::redact(QStringLiteral("http://h:1")), QStringLiteral("http://h:1"));
}

}  // namespace
