// The application-update card: its texts, icon and action for every stage, and the whole way
// through the update state against a local release feed (check, download with progress, install
// handing over to a stand-in installer, a failure and its retry), with the two switches stored.

#include "settings_fixture.h"

#include "features/settings/app_update_card_view_model.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;
using Card = AppUpdateCardViewModel;

namespace {

// Needs no fixture: the texts, icon and action are asked of the card's static functions, so the
// stage alone drives each row. A new stage needs a row here, because nothing in the test counts
// the stages.
TEST(AppUpdateCardTexts, TitleSubtitleIconAndActionFollowTheStage) {
    // The same release goes into every row, so a title that named the version at the wrong stage,
    // such as while idle, would fail its comparison.
    const AppRelease release{.version = u"1.3.0"_s};
    const struct {
        AppUpdateStage stage;
        // Plain UTF-8 bytes: some titles hold an ellipsis, so they are turned into a QString with
        // fromUtf8 rather than fromLatin1, which would garble it.
        const char* title;
        Card::StatusIcon icon;
        Card::Action action;
    } cases[] = {
        {AppUpdateStage::idle, "Application updates", Card::StatusIcon::update, Card::Action::check},
        {AppUpdateStage::checking, "Checking for updates…", Card::StatusIcon::update, Card::Action::busy},
        {AppUpdateStage::upToDate, "Tavrane is up to date", Card::StatusIcon::upToDate, Card::Action::check},
        {AppUpdateStage::available, "Version 1.3.0 is available", Card::StatusIcon::newRelease, Card::Action::download},
        {AppUpdateStage::downloading, "Downloading version 1.3.0…", Card::StatusIcon::update, Card::Action::busy},
        {AppUpdateStage::ready, "Version 1.3.0 is ready", Card::StatusIcon::newRelease, Card::Action::install},
        {AppUpdateStage::installing, "Opening the installer…", Card::StatusIcon::update, Card::Action::busy},
        {AppUpdateStage::error, "Update needs attention", Card::StatusIcon::error, Card::Action::check},
    };
    for (const auto& c : cases) {
        AppUpdateState state;
        state.stage = c.stage;
        state.release = release;
        // The stage's number is printed with a failure, since the three checks share their lines
        // across the rows.
        EXPECT_EQ(Card::title(state), QString::fromUtf8(c.title)) << int(c.stage);
        EXPECT_EQ(Card::statusIcon(c.stage), c.icon) << int(c.stage);
        EXPECT_EQ(Card::action(c.stage), c.action) << int(c.stage);
    }

    // A fresh state has no installed version yet, and the subtitle says so instead of ending in an
    // empty version.
    AppUpdateState state;
    EXPECT_EQ(Card::subtitle(state), u"Installed version: detecting…"_s);
    state.currentVersion = u"1.2.4"_s;
    EXPECT_EQ(Card::subtitle(state), u"Installed version: 1.2.4"_s);
    state.stage = AppUpdateStage::downloading;
    // The share is rounded to a whole percent, with halves going up: 0.414 is 41.4 and gives 41,
    // 0.995 is 99.5 and gives 100. The row 0.125 is the telling one, as 12.5 must become 13, where
    // rounding halves to even would give 12.
    for (const auto& [progress, text] : {std::pair{0.0, "0% downloaded"}, std::pair{0.414, "41% downloaded"},
                                         std::pair{0.995, "100% downloaded"}, std::pair{0.125, "13% downloaded"}}) {
        state.progress = progress;
        EXPECT_EQ(Card::subtitle(state), QString::fromUtf8(text)) << progress;
    }
    // A message, such as a failure's text, comes first.
    state.message = u"The update server did not answer."_s;
    // The state is still downloading at 0.125 here, so the message is shown in place of "13%
    // downloaded", not just in place of the version line.
    EXPECT_EQ(Card::subtitle(state), u"The update server did not answer."_s);
}

// Runs the card against the fixture's update state and local release feed, where the installed
// version is 1.2.4.
class AppUpdateCardTest : public SettingsFixture {
protected:
    // Waits for the stage and gives the texts the card went through meanwhile.
    bool waitForStage(AppUpdateStage stage) {
        // Asks the update state itself rather than the card's texts, and gives false when ten
        // seconds pass without the stage. A stage that is left again quickly can be missed between
        // two looks.
        return waitUntil([&] { return root().appUpdate()->stage() == stage; }, 10s);
    }
};

// The same act() is called three times and does what the stage offers: it checks, then downloads,
// then installs. The steps therefore cannot be reordered, and each wait must end before the next
// call.
TEST_F(AppUpdateCardTest, ChecksDownloadsAndHandsTheInstallToTheInstaller) {
    Card card;
    card.setNotifier(root().appUpdate());
    EXPECT_EQ(card.title(), u"Application updates"_s);
    EXPECT_EQ(card.actionKind(), u"check"_s);

    // A large package, so that the download reports its way.
    const QByteArray package(3 * 1024 * 1024, 'z');
    // The release has to be on the server before the check starts, as the check reads the feed
    // once it is asked to.
    publishApp("1.2.5", package);
    QStringList subtitles;
    QObject::connect(&card, &Card::changed, [&] { subtitles << card.subtitle(); });
    // The busy action and the new title are expected without a wait: the stage changes inside
    // act(), before any answer of the server can arrive.
    card.act();
    EXPECT_EQ(card.actionKind(), u"busy"_s);
    EXPECT_EQ(card.title(), u"Checking for updates…"_s);
    ASSERT_TRUE(waitForStage(AppUpdateStage::available));
    // The background-download switch is on, yet "Check now" stops at the offer.
    EXPECT_TRUE(root().appUpdate()->backgroundDownloads());
    EXPECT_EQ(card.title(), u"Version 1.2.5 is available"_s);
    EXPECT_EQ(card.subtitle(), u"Installed version: 1.2.4"_s);
    EXPECT_EQ(card.statusKind(), u"newRelease"_s);
    EXPECT_EQ(card.actionKind(), u"download"_s);

    // Drops the texts gathered during the check, so that the first one left belongs to the
    // download and can be compared with "0% downloaded".
    subtitles.clear();
    card.act();
    EXPECT_TRUE(card.showsProgress());
    ASSERT_TRUE(waitForStage(AppUpdateStage::ready));
    EXPECT_FALSE(card.showsProgress());
    ASSERT_FALSE(subtitles.isEmpty());
    EXPECT_EQ(subtitles.constFirst(), u"0% downloaded"_s);
    EXPECT_TRUE(subtitles.contains(u"100% downloaded"_s)) << subtitles.join(u", "_s).toStdString();
    EXPECT_EQ(card.title(), u"Version 1.2.5 is ready"_s);
    EXPECT_EQ(card.actionKind(), u"install"_s);

    card.act();
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(installerRecord()); }, 10s));
    const QStringList arguments =
        QString::fromUtf8(test_support::readFile(installerRecord())).split(u'\n', Qt::SkipEmptyParts);
    // At least two arguments are needed for the reads below; further ones are allowed and not
    // looked at.
    ASSERT_GE(arguments.size(), 2);
    EXPECT_EQ(arguments.at(0), u"--package"_s);
    // The second argument is the path of the downloaded package, whose bytes must equal those
    // published.
    EXPECT_EQ(test_support::readFile(arguments.at(1)), package);
    EXPECT_EQ(card.title(), u"Opening the installer…"_s);
    // The application asks to exit with code 0 after the hand-over. The fixture's handler records
    // the code, so the test process itself goes on.
    ASSERT_TRUE(waitUntil([&] { return !_exitCodes.isEmpty(); }, 5s));
    EXPECT_EQ(_exitCodes, QList<int>{0});
}

TEST_F(AppUpdateCardTest, AFailedCheckNeedsAttentionAndCheckNowTriesAgain) {
    Card card;
    card.setNotifier(root().appUpdate());
    _server.serve("/repos/kovra/tavrane/releases/latest", test_support::HttpResponse::text("down", "text/plain", 503));
    card.act();
    ASSERT_TRUE(waitForStage(AppUpdateStage::error));
    EXPECT_EQ(card.title(), u"Update needs attention"_s);
    // Any text but the version line will do here, since the wording of the failure belongs to the
    // update service.
    EXPECT_FALSE(card.subtitle().startsWith(u"Installed version"_s)) << card.subtitle().toStdString();
    EXPECT_EQ(card.statusKind(), u"error"_s);
    EXPECT_EQ(card.actionKind(), u"check"_s);

    // Takes the place of the 503 answer on the same path. The release 1.2.4 equals the running
    // 1.2.4+124 once the build number after the plus is left aside, so the retry ends as up to
    // date rather than as an offer.
    publishApp("1.2.4", "same");
    card.act();
    ASSERT_TRUE(waitForStage(AppUpdateStage::upToDate));
    EXPECT_EQ(card.title(), u"Tavrane is up to date"_s);
    EXPECT_EQ(card.statusKind(), u"upToDate"_s);
    EXPECT_EQ(card.actionKind(), u"check"_s);
}

TEST_F(AppUpdateCardTest, TheSwitchesAreStoredAndBackgroundDownloadsWaitForAutomaticChecks) {
    Card card;
    card.setNotifier(root().appUpdate());
    // Must come before the automatic checks are switched off, because from then on this switch
    // takes no change.
    card.setBackgroundDownloads(false);
    // The value reaches the store some time after the setter returns, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return _store->value(PreferenceKeys::appUpdateBackgroundDownloads) == false; }, 3s));
    card.setAutomaticChecks(false);
    ASSERT_TRUE(waitUntil([&] { return _store->value(PreferenceKeys::appUpdateAutomaticChecks) == false; }, 3s));
    // Off while automatic checks are off: the switch keeps its value and takes no change, neither
    // at once nor by the time the next change is stored.
    card.setBackgroundDownloads(true);
    EXPECT_FALSE(root().appUpdate()->backgroundDownloads());
    card.setAutomaticChecks(true);
    // This stored change also marks the time: a write of the refused value, asked for earlier,
    // would have had its turn by now. The checks below then find false both in the state and in
    // the store.
    ASSERT_TRUE(waitUntil([&] { return _store->value(PreferenceKeys::appUpdateAutomaticChecks) == true; }, 3s));
    EXPECT_TRUE(root().appUpdate()->automaticChecks());
    EXPECT_FALSE(root().appUpdate()->backgroundDownloads());
    EXPECT_TRUE(_store->value(PreferenceKeys::appUpdateBackgroundDownloads) == false);
}

}  // namespace
