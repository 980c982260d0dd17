#include "shared/utils/validators.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Validator = std::function<std::optional<QString>(const std::optional<QString>&)>;

struct Field {
    const char* name;
    Validator validate;
    QString message;
    QStringList acceptable;
    QStringList rejected;
};

}  // namespace

TEST(Validators, AcceptAndRejectWithTheFieldMessage) {
    const Field fields[] = {
        {"sleep interval",
         Validators::validateSleepInterval,
         QStringLiteral("Format: number or range (e.g., 5 or 3-10)"),
         {"5", "3-10", "1.5-2.5", "10.0", "0"},
         {"3 - 10", "-3", "3-", "5 ", " 5", "5\n", "1.", ".5", "abc", "\u0665", "3-10-20"}},
        {"language codes",
         Validators::validateLanguageCodes,
         QStringLiteral("Use yt-dlp language expressions, e.g. en.*,fa,-live_chat"),
         {"all", "en.*,fa,-live_chat", "EN", "en, fa", " en ", "-all", "zh-Hans", "pt_BR", "en@x", "ALL"},
         {"en,", ",en", "en,,fa", "e n", "en/fa", " ", "en;fa", "en\tfa", "\u212a"}},
        {"proxy",
         Validators::validateProxy,
         QStringLiteral("Format: protocol://host:port (e.g., socks5://127.0.0.1:1080)"),
         {"socks5://127.0.0.1:1080", "HTTP://proxy.local:8080", "https://my-proxy_1.example.com", "socks://host",
          "socks4://h:99999", "http://localhost"},
         {"http://user:pass@host:1", "socks4a://host:1", "http://host:123456", "http://host:1/", "ftp://host",
          "host:8080", "http://", "http://host:", "http://h\u00f6st"}},
        {"buffer size",
         Validators::validateBufferSize,
         QStringLiteral("Format: number with K/M/G suffix (e.g., 1024, 16K)"),
         {"1024", "16K", "16k", "1G"},
         {"1.5M", "16KB", "K", "16 K", "16\u212a"}},
        {"rate limit",
         Validators::validateRateLimit,
         QStringLiteral("Format: number with K/M/G suffix (e.g., 1M, 500K)"),
         {"1M", "500K", "1.5M", "2m", "1.5"},
         {"M", "1MB", "1,5M", "1M ", "-1M"}},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(field.validate(std::nullopt), std::nullopt);
        EXPECT_EQ(field.validate(QString()), std::nullopt);
        for (const QString& text : field.acceptable) {
            EXPECT_EQ(field.validate(text), std::nullopt) << text.toStdString();
        }
        for (const QString& text : field.rejected) {
            EXPECT_EQ(field.validate(text), field.message) << text.toStdString();
        }
    }
}
