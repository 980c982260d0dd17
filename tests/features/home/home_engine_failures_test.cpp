// What the home screen says when the real yt-dlp refuses to inspect a link: a setting it does not
// accept is named in yt-dlp's own words, not as an unexpected error.

#include "real_engine_fixture.h"

#include "support/qt_printing.h"

namespace home_test {
namespace {

using test_support::await;

class HomeEngineFailures : public RealEngineFixture {};

TEST_F(HomeEngineFailures, ASettingYtDlpRefusesIsShownInItsOwnWords) {
    YtDlpSettings::Changes changes;
    changes.extractorArgs = QStringLiteral("garbage");
    await(_root->ytDlpSettings()->updateSettings(_root->ytDlpSettings()->settings().copyWith(changes)));
    const std::unique_ptr<HomeViewModel> home = homeViewModelOver(*_root);
    QStringList shown;
    QObject::connect(home.get(), &HomeViewModel::notice, home.get(), [&](const QString& message, const QString& title) {
        shown << title + QStringLiteral(" | ") + message;
    });
    home->setLinkText(servePage());
    EXPECT_EQ(await(home->inspectLink(), std::chrono::seconds(60)), 0);
    EXPECT_EQ(shown,
              QStringList{QStringLiteral(
                  "Download needs attention | yt-dlp refused a setting: wrong --extractor-args formatting; it "
                  "should be IE_KEY:ARGS, not \"garbage\". Correct it in Settings \u203A Quick presets & yt-dlp, "
                  "then retry.")});
}

}  // namespace
}  // namespace home_test
