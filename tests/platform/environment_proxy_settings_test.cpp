/*
 * Checks how proxy variables turn into a proxy list and a bypass list, using environments built in
 * memory, so the process's own variables play no part.
 */
#include "platform/linux/environment_proxy_settings.h"

#include <gtest/gtest.h>

namespace {

QProcessEnvironment environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    QProcessEnvironment result;
    for (const auto& [name, value] : values) {
        result.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return result;
}

TEST(EnvironmentProxySettings, BuildsTheProxyAndBypassLists) {
    const auto settings =
        proxySettingsFromEnvironment(environment({{"http_proxy", "http://10.0.0.1:80"},
                                                  {"HTTPS_PROXY", "http://10.0.0.2:443"},
                                                  {"all_proxy", "socks5://10.0.0.3:1080"},
                                                  {"no_proxy", "localhost, .example.com,10.0.0.0/8,*"}}));
    ASSERT_TRUE(settings.has_value());
    // A variable for one scheme gets a prefix such as "http="; the all_proxy entry stands without
    // one, at the end.
    EXPECT_EQ(settings->proxyList,
              QStringLiteral("http=http://10.0.0.1:80;https=http://10.0.0.2:443;socks5://10.0.0.3:1080"));
    EXPECT_EQ(settings->bypassList, QStringLiteral("localhost;*.localhost;example.com;*.example.com;*"));
}

TEST(EnvironmentProxySettings, LowerCaseNamesWinAndNoProxyMeansDirect) {
    EXPECT_FALSE(proxySettingsFromEnvironment(environment({{"no_proxy", "example.com"}})).has_value());
    // Both spellings are present with different values, so the result shows which one was read.
    // "h1:1" also shows that no scheme is added to an address without one.
    const auto settings = proxySettingsFromEnvironment(environment({{"https_proxy", "h1:1"}, {"HTTPS_PROXY", "h2:2"}}));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->proxyList, QStringLiteral("https=h1:1"));
    EXPECT_TRUE(settings->bypassList.isEmpty());
}

}  // namespace
