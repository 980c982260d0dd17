// The settings screen's values and choices over the run's holders: what each row shows, how the
// rows follow the holders, and what the three choice dialogs store.

#include "settings_fixture.h"
#include "url_recorder.h"

#include "features/settings/settings_view_model.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

// Adds nothing to the fixture. GoogleTest builds a new one for each test, and each test makes its
// own view model, so a choice made in one test is not left in another's view model.
class SettingsViewModelTest : public SettingsFixture {};

TEST_F(SettingsViewModelTest, RowsShowTheStoredValuesAndFollowTheirHolders) {
    const auto made = makeSettingsViewModel();
    SettingsViewModel& viewModel = *made;
    EXPECT_EQ(viewModel.accountSubtitle(), u"Anonymous mode · safest default"_s);
    EXPECT_EQ(viewModel.deletePreferenceLabel(), u"Always ask"_s);
    EXPECT_EQ(viewModel.closeBehaviorLabel(), u"Ask every time"_s);
    EXPECT_EQ(viewModel.languageSubtitle(), u"English · English"_s);
    EXPECT_EQ(viewModel.settingsFilePath(), _settingsFile.getSettingsFilePath().value());
    EXPECT_EQ(viewModel.versionText(), u"1.2.4 (124)"_s);

    // Attached after the starting values are read, so it counts only the changes made from here
    // on.
    QSignalSpy changes(&viewModel, &SettingsViewModel::changed);
    await(root().themeMode()->setThemeMode(AppThemeMode::darkAmoled));
    await(root().themeColor()->setThemeColor(AppThemeColor::oceanSunset));
    // The order is mode, colour, then a third part that this test never sets, so that one is still
    // at its starting value.
    EXPECT_EQ(viewModel.appearanceParts(),
              (QStringList{u"Dark AMOLED"_s, u"Ocean sunset"_s, u"Material Expressive"_s}));
    await(root().logLevel()->setLogLevel(LogLevel::warning));
    EXPECT_EQ(viewModel.logLevelLabel(), u"WARNING"_s);
    await(root().appLocale()->setLocale(AppLocaleOption::persian, false));
    EXPECT_EQ(viewModel.language(), int(AppLocaleOption::persian));
    // The language's own name comes first and its English name second, which is why English shows
    // the same word twice above.
    EXPECT_EQ(viewModel.languageSubtitle(), u"فارسی · Persian"_s);

    // An account chosen elsewhere shows at once.
    await(root().cookies()->addCookie(CookieItem(u"main"_s, u"Work account"_s,
                                                 u".youtube.com\tTRUE\t/\tTRUE\t2000000000\tSID\tabc\n"_s,
                                                 QDateTime::currentDateTime(), QDateTime::currentDateTime())));
    await(root().cookies()->selectCookie(u"main"_s));
    EXPECT_EQ(viewModel.accountSubtitle(), u"Work account is active"_s);
    // A lower bound, not an exact count: six holder calls were made since the spy was attached,
    // and the test does not fix how many signals each one causes.
    EXPECT_GE(changes.count(), 5);
}

TEST_F(SettingsViewModelTest, DialogChoicesAreStoredAndOutOfRangeOnesIgnored) {
    const auto made = makeSettingsViewModel();
    SettingsViewModel& viewModel = *made;
    // The position in this list is the number that is stored: ERROR stands at index 4, and 4 is
    // what the store holds further down.
    EXPECT_EQ(SettingsViewModel::logLevelOptions(),
              (QStringList{u"TRACE"_s, u"DEBUG"_s, u"INFO"_s, u"WARNING"_s, u"ERROR"_s, u"FATAL"_s}));
    // QList::value gives an empty QVariant for a missing index, so a list that is too short fails
    // the comparison instead of stopping the run.
    EXPECT_EQ(SettingsViewModel::deletePreferenceOptions().value(2).toMap().value(u"description"_s),
              u"Only delete the downloaded file"_s);
    EXPECT_EQ(SettingsViewModel::closeBehaviorOptions().value(1).toMap().value(u"title"_s),
              u"Minimize to system tray"_s);

    viewModel.chooseDeletePreference(int(DeletePreference::both));
    viewModel.chooseLogLevel(int(LogLevel::error));
    // The valid indexes are 0 to 5. The bad choices come after the good ones, so one that was not
    // ignored could disturb the labels checked next.
    viewModel.chooseLogLevel(9);
    viewModel.chooseDeletePreference(-1);
    EXPECT_EQ(viewModel.deletePreferenceLabel(), u"Delete both"_s);
    EXPECT_EQ(viewModel.logLevelLabel(), u"ERROR"_s);
    // The choice methods are not awaited, so the test waits for the value to reach the store
    // before reading it.
    ASSERT_TRUE(test_support::waitUntil([&] { return _store->value(PreferenceKeys::deletePreference).has_value(); }));
    EXPECT_EQ(_store->value(PreferenceKeys::deletePreference).value(), 3);
    EXPECT_EQ(_store->value(PreferenceKeys::logLevel).value(), 4);

    // The close behaviour tells when it is stored; the same value again is stored again.
    for (const int behavior : {int(WindowsCloseBehavior::exit), int(WindowsCloseBehavior::exit)}) {
        // A new spy for each pass, attached before the choice so that a signal sent at once is not
        // missed. In the second pass the store already holds 2, so only the signal shows that the
        // value was stored again.
        QSignalSpy stored(&viewModel, &SettingsViewModel::closeBehaviorStored);
        viewModel.chooseCloseBehavior(behavior);
        ASSERT_TRUE(test_support::waitUntil([&] { return stored.count() == 1; }, std::chrono::milliseconds(3000)));
        EXPECT_EQ(_store->value(PreferenceKeys::windowsCloseBehavior).value(), 2);
        EXPECT_EQ(viewModel.closeBehaviorLabel(), u"Exit Tavrane"_s);
    }
}

TEST_F(SettingsViewModelTest, TheRepositoryPageOpensInTheBrowserAndABadAddressEndsInABanner) {
    const auto made = makeSettingsViewModel();
    SettingsViewModel& viewModel = *made;
    EXPECT_TRUE(viewModel.repositoryUrl().toString().startsWith(u"https://github.com/"_s));
    UrlRecorder recorder;
    // Qt calls the recorder's "open" slot by name for https addresses, so no browser starts. The
    // handler is global and the recorder local, so it is unset as soon as the call is done.
    QDesktopServices::setUrlHandler(u"https"_s, &recorder, "open");
    viewModel.openRepository();
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(recorder.opened, QList<QUrl>{viewModel.repositoryUrl()});

    // A browser that does not answer at once is asked once more; one that never does ends in a banner.
    QSignalSpy notices(&viewModel, &SettingsViewModel::notice);
    // The first opening takes false and true: two asks, no banner. The second takes false and
    // false: two more asks, then the banner. A fifth ask would call takeFirst on an empty list.
    QList<bool> answers{false, true, false, false};
    QList<QUrl> asked;
    viewModel.setUrlOpener([&](const QUrl& address) {
        asked << address;
        return answers.takeFirst();
    });
    viewModel.openRepository();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(notices.count(), 0);
    viewModel.openRepository();
    EXPECT_EQ(asked, QList<QUrl>(4, viewModel.repositoryUrl()));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), u"Could not open the GitHub repository."_s);
    EXPECT_EQ(notices.at(0).at(1).toString(), u"Settings"_s);
    notices.clear();

    // The opener is still installed but its answers are used up, so the empty address has to end
    // in the banner without asking it.
    viewModel.setRepositoryUrl(QUrl());
    viewModel.openRepository();
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices.at(0).at(0).toString().startsWith(u"Error: "_s));
    EXPECT_EQ(notices.at(0).at(1).toString(), u"Settings"_s);
}

}  // namespace
