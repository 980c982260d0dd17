#include "services/downloader/yt_dlp_option_support.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace {

const QStringList kChosen{"--ignore-config",      "--no-js-runtimes", "--js-runtimes", "node", "--remote-components",
                          "ejs:github",           "--impersonate",    "chrome",        "-f",   "18",
                          "https://example.com/v"};

TEST(YtDlpOptionSupportTest, AReleaseIsGivenOnlyTheOptionsItKnows) {
    struct Case {
        QString version;
        QStringList args;
        QStringList leftOut;
    };
    const QList<Case> cases{
        // Debian 12's own release knows none of them.
        {"2023.03.04",
         {"--ignore-config", "-f", "18", "https://example.com/v"},
         {"--no-js-runtimes", "--js-runtimes", "--remote-components", "--impersonate"}},
        // Impersonation came first; the JavaScript runtimes later.
        {"2024.04.09",
         {"--ignore-config", "--impersonate", "chrome", "-f", "18", "https://example.com/v"},
         {"--no-js-runtimes", "--js-runtimes", "--remote-components"}},
        {"2025.10.22",
         {"--ignore-config", "--impersonate", "chrome", "-f", "18", "https://example.com/v"},
         {"--no-js-runtimes", "--js-runtimes", "--remote-components"}},
        {"2025.11.12", kChosen, {}},
        // A nightly build names its time after the date.
        {"2025.11.13.232656", kChosen, {}},
        {" 2026.12.06\n", kChosen, {}},
        // No release date (a developer's build, or no version read): taken to be current.
        {"", kChosen, {}},
        {"master@abc123", kChosen, {}},
        {"2023.13.04", kChosen, {}},
    };
    for (const Case& entry : cases) {
        const YtDlpOptionSupport::FittedArguments fitted = YtDlpOptionSupport::fitFor(kChosen, entry.version);
        EXPECT_EQ(fitted.args, entry.args) << entry.version.toStdString();
        EXPECT_EQ(fitted.leftOut, entry.leftOut) << entry.version.toStdString();
    }
}

// Only an option in option position is left out: a gated option's name given as another
// option's value (a user agent, an output template) stays, and so does what follows it.
TEST(YtDlpOptionSupportTest, AGatedNameAsAnotherOptionsValueStays) {
    struct Case {
        QStringList args;
        QStringList fitted;
        QStringList leftOut;
    };
    const QList<Case> cases{
        {{"--user-agent", "--impersonate", "-f", "18", "https://example.com/v"},
         {"--user-agent", "--impersonate", "-f", "18", "https://example.com/v"},
         {}},
        {{"-o", "--js-runtimes", "--no-color", "https://example.com/v"},
         {"-o", "--js-runtimes", "--no-color", "https://example.com/v"},
         {}},
        {{"--extractor-args", "--no-js-runtimes", "--impersonate", "chrome", "--proxy", "--remote-components",
          "https://example.com/v"},
         {"--extractor-args", "--no-js-runtimes", "--proxy", "--remote-components", "https://example.com/v"},
         {"--impersonate"}},
    };
    for (const Case& entry : cases) {
        const YtDlpOptionSupport::FittedArguments fitted = YtDlpOptionSupport::fitFor(entry.args, "2023.03.04");
        EXPECT_EQ(fitted.args, entry.fitted) << entry.args.join(' ').toStdString();
        EXPECT_EQ(fitted.leftOut, entry.leftOut) << entry.args.join(' ').toStdString();
    }
}

}  // namespace
