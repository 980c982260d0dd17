// Every screen in every interface language: no text the language translates is left in English,
// and every control has a name a screen reader can say.

#include "screen_walk_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "core/localization/app_locale.h"
#include "core/localization/localization_controller.h"
#include "features/accounts/cookie_manager_view_model.h"
#include "features/accounts/import_account_form.h"
#include "features/downloads/downloads_library_view_model.h"
#include "features/home/home_view_model.h"
#include "features/settings/tool_card_view_model.h"
#include "support/await.h"
#include "support/test_files.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

// Whether the dialog or sheet is open, so that the walk sees what it shows.
bool isOpen(const QObject* popup) {
    return popup && popup->property("opened").toBool();
}

// The English message of the banner shown now; empty when none is.
QString bannerMessage() {
    const QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
    return banner ? banner->property("message").toString() : QString();
}

class ScreenWalk : public ScreenWalkFixture, public ::testing::WithParamInterface<AppLocaleOption> {
protected:
    void SetUp() override {
        ScreenWalkFixture::SetUp();
        // Banners stay their full time: the walk looks at them after the step that shows them.
        AppNotificationCenter::instance()->setDisplayTimeScale(1.0);
        useLook(AppThemeMode::light, GetParam());
    }

    // Runs a control's action as a tap does, wherever the page has scrolled it.
    void press(const QString& objectName) {
        QQuickItem* control = item(objectName);
        ASSERT_NE(control, nullptr) << objectName.toStdString();
        QMetaObject::invokeMethod(control, "clicked");
        settle();
    }

    // Waits for the banner that says `english` and looks at the screen under it.
    void auditBanner(const QString& english, const QString& screen) {
        ASSERT_TRUE(waitUntil([&] { return bannerMessage() == english; }, 10s))
            << screen.toStdString() << ": " << bannerMessage().toStdString();
        settle();
        audit(screen);
    }

    // A text shown outside the walk's window (a title of the desktop's file dialog): translated
    // wherever the language has words of its own.
    static void expectTranslated(const QString& english) {
        const LocalizationController* localization = LocalizationController::instance();
        if (localization->option() != AppLocaleOption::english) {
            EXPECT_NE(localization->translate(english), english)
                << english.toStdString() << " in " << localization->languageCode().toStdString();
        }
    }

    // The home screen's one-time hint to choose the gentler YouTube preset.
    void walkGentleHint() {
        goTo(u"/home"_s);
        auto* home = itemOfType(u"HomePage"_s)->findChild<HomeViewModel*>();
        ASSERT_NE(home, nullptr);
        emit home->youTubeQuestions()->gentleHintRequested();
        auditBanner(u"Gentle YouTube is recommended to reduce temporary rate limits."_s,
                    u"home, the hint to use Gentle YouTube"_s);
        // It stays until closed.
        QObject* shown = AppNotificationCenter::instance()->shownBanner()->property("notification").value<QObject*>();
        QMetaObject::invokeMethod(shown, "dismiss");
        settle();
    }

    // The yt-dlp settings screen, tab by tab.
    void walkYtDlpSettings() {
        goTo(u"/ytdlp-settings"_s);
        QQuickItem* pages = item(u"ytDlpTabPages"_s);
        ASSERT_NE(pages, nullptr);
        const QStringList tabs{u"presets"_s, u"connection"_s, u"captions"_s, u"advanced"_s};
        for (qsizetype tab = 0; tab < tabs.size(); ++tab) {
            pages->setProperty("currentIndex", int(tab));
            settle();
            audit(u"yt-dlp settings, tab "_s + tabs[tab]);
        }
        // A text each check refuses, typed into a field it checks: its message under the field.
        struct Refused {
            int tab;
            QString field;
            QString typed;
        };
        for (const Refused& refused : {Refused{1, u"rateLimit"_s, u"fast"_s}, Refused{1, u"bufferSize"_s, u"big"_s},
                                       Refused{1, u"proxy"_s, u"tor"_s}, Refused{2, u"subtitleLanguages"_s, u"en fa"_s},
                                       Refused{3, u"waitForVideo"_s, u"soon"_s}}) {
            userData << refused.typed;
            pages->setProperty("currentIndex", refused.tab);
            settle();
            QQuickItem* field = item(refused.field + u"Field"_s);
            ASSERT_NE(field, nullptr) << refused.field.toStdString();
            field->forceActiveFocus();
            type(refused.typed);
            settle();
            ASSERT_FALSE(field->property("errorText").toString().isEmpty()) << refused.field.toStdString();
            audit(u"yt-dlp settings, a refused "_s + refused.field);
        }
    }

    // The format chooser over formats of every kind, tab by tab, with every bucket open.
    void walkFormatChooser() {
        lookAtEveryChooserTab([this](int tab) {
            openEveryBucket();
            audit(u"format chooser, tab %1"_s.arg(tab));
        });
        root().router()->pop();
        settle();
    }

    // The library with downloads, the details of two, and the questions before downloads leave
    // it: one download, a selection, the whole library.
    void walkLibrary() {
        goTo(u"/downloads"_s);
        audit(u"library"_s);
        EXPECT_TRUE(showsAsIs(namedDownloadTitle));
        // The list makes the cards near its view only: the older ones are seen further down.
        QQuickItem* list = item(u"libraryList"_s);
        ASSERT_NE(list, nullptr);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        settle();
        audit(u"library, scrolled to the end"_s);
        EXPECT_TRUE(showsAsIs(audioDownloadTitle));
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        settle();
        QQuickItem* page = itemOfType(u"DownloadsLibraryPage"_s);
        ASSERT_NE(page, nullptr);
        const QList<DownloadItem>& items = root().downloads()->items();
        const auto withCover = std::find_if(items.begin(), items.end(),
                                            [](const DownloadItem& item) { return item.coverPath().has_value(); });
        const auto named = std::find_if(items.begin(), items.end(),
                                        [](const DownloadItem& item) { return item.title() == namedDownloadTitle; });
        const auto audioOnly = std::find_if(
            items.begin(), items.end(), [](const DownloadItem& item) { return item.title() == audioDownloadTitle; });
        const auto cancelled = std::find_if(items.begin(), items.end(), [](const DownloadItem& item) {
            return item.status() == DownloadStatus::cancelled;
        });
        ASSERT_NE(withCover, items.end());
        ASSERT_NE(named, items.end());
        ASSERT_NE(audioOnly, items.end());
        ASSERT_NE(cancelled, items.end());
        // The download with a cover and subtitles, the one without a known quality, the one of
        // audio only and the cancelled one.
        for (const auto& [download, screen] : {std::pair{withCover, u"library, details"_s},
                                               std::pair{named, u"library, details of a download of unknown quality"_s},
                                               std::pair{audioOnly, u"library, details of a download of audio only"_s},
                                               std::pair{cancelled, u"library, details of a cancelled download"_s}}) {
            QMetaObject::invokeMethod(page, "showDetails", Q_ARG(QVariant, QVariant(*download->id())));
            settle();
            ASSERT_TRUE(isOpen(page->findChild<QObject*>(u"downloadDetailsSheet"_s)));
            audit(screen);
            QTest::keyClick(_window.get(), Qt::Key_Escape);
            settle();
        }
        QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"one"_s),
                                  Q_ARG(QVariant, QVariant(*named->id())));
        settle();
        audit(u"library, removing one download"_s);
        EXPECT_TRUE(showsAsIs(namedDownloadTitle)) << "the title in the question";
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        settle();

        auto* library = page->findChild<DownloadsLibraryViewModel*>();
        ASSERT_NE(library, nullptr);
        for (const DownloadItem& item : items.first(2)) {
            library->toggleSelection(QVariant(*item.id()));
        }
        QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"selected"_s), Q_ARG(QVariant, QVariant()));
        settle();
        audit(u"library, removing a selection"_s);
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        library->finishSelecting();
        settle();

        QMetaObject::invokeMethod(page, "askRemove", Q_ARG(QVariant, u"all"_s), Q_ARG(QVariant, QVariant()));
        settle();
        audit(u"library, clearing question"_s);
        QTest::keyClick(_window.get(), Qt::Key_Escape);
        settle();

        // A search that finds one download.
        library->setSearchText(namedDownloadTitle);
        settle();
        ASSERT_EQ(library->resultCount(), 1);
        audit(u"library, one result"_s);
        library->setSearchText({});
        settle();
    }

    // The settings screen's notices and maintenance: a copied path, the file dialogs, a backup of
    // one preset, an update of yt-dlp offered and under way.
    void walkSettingsMaintenance() {
        goTo(u"/settings"_s);
        press(u"copySettingsPathButton"_s);
        auditBanner(u"Settings path copied to clipboard."_s, u"settings, a copied path"_s);

        // Each dialog answered with a cancel.
        _dialogs.savePath.reset();
        _dialogs.openPath.reset();
        for (const QString& row : {u"exportSettingsRow"_s, u"importSettingsRow"_s, u"exportLogsRow"_s}) {
            _dialogs.title.clear();
            press(row);
            ASSERT_TRUE(waitUntil([&] { return !_dialogs.title.isEmpty(); })) << row.toStdString();
            expectTranslated(_dialogs.title);
        }

        const QString presetName = userData.emplace_back(u"Night drive"_s);
        test_support::await(
            _presets->addPreset(CustomPreset(u"night"_s, presetName, YtDlpSettings(), QDateTime::currentDateTime())));
        _dialogs.savePath = _appData.path(u"home/presets.json"_s);
        press(u"backupPresetsRow"_s);
        ASSERT_TRUE(waitUntil([&] { return isOpen(_window->findChild<QObject*>(u"presetSelectionDialog"_s)); }));
        press(u"selectAllRow"_s);
        press(u"backupButton"_s);
        auditBanner(u"Backed up 1 presets successfully."_s, u"settings, a backup of one preset"_s);

        offerYtDlpUpdate("2025.01.15", "2025.04.01");
        ToolCardViewModel* ytDlp = nullptr;
        for (ToolCardViewModel* card : _window->findChildren<ToolCardViewModel*>()) {
            ytDlp = card->toolName() == u"ytdlp"_s ? card : ytDlp;
        }
        ASSERT_NE(ytDlp, nullptr);
        ytDlp->checkForUpdates();
        auditBanner(u"Update available: 2025.04.01"_s, u"settings, a tool update offered"_s);
        ASSERT_TRUE(ytDlp->updateAvailable());
        ytDlp->downloadUpdate();
        ASSERT_TRUE(waitUntil([&] { return ytDlp->status().startsWith(u"Downloading yt-dlp "_s); }, 10s))
            << ytDlp->status().toStdString();
        settle();
        audit(u"settings, a tool update under way"_s);
        handOutYtDlp();
        auditBanner(u"yt-dlp updated successfully!"_s, u"settings, a tool updated"_s);
    }

    // The last step: a reset that removed data and then failed, which leaves the run to a restart.
    void walkFailedReset() {
        goTo(u"/settings"_s);
        press(u"resetRow"_s);
        ASSERT_TRUE(waitUntil([&] { return isOpen(_window->findChild<QObject*>(u"resetDialog"_s)); }));
        press(u"confirmResetButton"_s);
        ASSERT_TRUE(waitUntil([&] { return bannerMessage().startsWith(u"Failed to reset app: "_s); }, 10s));
        const QString message = bannerMessage();
        // The restart the reset asks for stands beneath the error, as the banner's action text.
        const QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
        ASSERT_EQ(banner->property("actionLabel").toString(), u"Restart Tavrane to finish the reset."_s)
            << message.toStdString();
        // The error's own words and the path are shown as they come.
        const qsizetype detail = message.indexOf(u": "_s) + 2;
        userData << message.mid(detail, message.indexOf(u'\n') - detail) << undeletableFile;
        settle();
        audit(u"settings, a reset that failed"_s);
    }
};

TEST_P(ScreenWalk, EveryScreenIsTranslatedAndNamed) {
    // What the walk hands the screens as the site's or the tools' own words, which they show as
    // they come: the formats' title, codecs, YouTube's message, an account's name and
    // the log's lines.
    userData << u"Work"_s << u"Clip"_s << u"avc1.640028"_s << u"avc1.42001E"_s << u"mp4a.40.2"_s << u"opus"_s
             << u"Sign in to confirm you're not a bot"_s << u"Application started"_s
             << u"Could not query the nightly yt-dlp channel: GitHub returned HTTP 404"_s;
    showMirroredRouter();
    goTo(u"/home"_s);
    audit(u"home"_s);
    walkGentleHint();
    goTo(u"/downloads"_s);
    audit(u"library, empty"_s);
    goTo(u"/history"_s);
    audit(u"recent links, empty"_s);
    goTo(u"/settings"_s);
    audit(u"settings"_s);
    // Paths are the file system's: shown as they are on the settings screen and the download
    // folder's page.
    QStringList paths{item(u"settingsFileRow"_s)->property("subtitle").toString()};
    const QList<std::pair<QString, QVariantMap>> subPages{
        {u"DownloadPathSettings"_s, {}},
        {u"AppearanceSettingsPage"_s, {}},
        {u"LogsViewerPage"_s, {}},
        {u"CookieManagerPage"_s, {}},
        {u"LanguageSelectionPage"_s, {{u"isFirstRun"_s, false}}},
    };
    for (const auto& [pageType, properties] : subPages) {
        goTo(u"/settings"_s);
        openShellPage(pageType, properties);
        audit(pageType);
        if (pageType == u"DownloadPathSettings"_s) {
            paths << item(u"restoreDefaultRow"_s)->property("subtitle").toString();
        } else if (pageType == u"CookieManagerPage"_s) {
            // The accounts were never read in this walk: a change of account says so.
            auto* accounts = itemOfType(u"CookieManagerPage"_s)->findChild<CookieManagerViewModel*>();
            ASSERT_NE(accounts, nullptr);
            accounts->disable();
            ASSERT_TRUE(test_support::waitUntil([&] {
                return showsAsIs(LocalizationController::instance()->translate(
                    u"The saved YouTube accounts could not be read, so they were left unchanged."_s));
            }));
            audit(u"CookieManagerPage, accounts that could not be read"_s);
        }
    }
    for (const QString& path : paths) {
        EXPECT_TRUE(path.startsWith(u'/')) << path.toStdString();
    }
    EXPECT_EQ(userDataLookedUp(paths), QStringList());
    walkYtDlpSettings();
    goTo(u"/home"_s);
    walkFormatChooser();

    storeLibrary();
    goTo(u"/home"_s);
    audit(u"home, with downloads running and completed"_s);
    walkLibrary();
    goTo(u"/history"_s);
    audit(u"recent links"_s);
    walkSettingsMaintenance();

    // The dialogs the screens open, each on its own with what its screen would set.
    const QList<std::pair<QString, QString>> dialogs{
        {u"CloseAppDialog"_s, {}},
        {u"YouTubeSignInDialog"_s, u"message: \"Sign in to confirm you're not a bot\""_s},
        {u"UpdateInstallConfirmDialog"_s, u"runningDownloads: 2"_s},
        {u"UpdateInstallConfirmDialog"_s, u"runningDownloads: 1"_s},
        {u"ImportYouTubeAccountDialog"_s, {}},
        {u"SignOutAccountDialog"_s, u"accountName: \"Work\""_s},
        {u"YtDlpSavePresetDialog"_s, {}},
        {u"ClearLogsDialog"_s, {}},
        {u"UsedFormatDialog"_s, {}},
        {u"YouTubeMethodDialog"_s, {}},
        {u"YouTubePresetSuggestionDialog"_s, u"currentPreset: \"Balanced\""_s},
        {u"DownloadFiltersSheet"_s, {}},
    };
    for (const auto& [dialogType, properties] : dialogs) {
        showDialog(dialogType, properties);
        ASSERT_TRUE(isOpen(_window->findChild<QObject*>(u"dialog"_s))) << qPrintable(dialogType);
        audit(dialogType + u' ' + properties);
    }

    // A cookie file that cannot be read: its name and the system's reason as they come.
    showDialog(u"ImportYouTubeAccountDialog"_s);
    auto* form = _window->findChild<ImportAccountForm*>();
    ASSERT_NE(form, nullptr);
    _dialogs.openPath = _appData.path(u"gone/cookies.txt"_s);
    form->setFileDialogs(&_dialogs);
    form->pick();
    settle();
    ASSERT_TRUE(form->error().startsWith(u"Could not read cookies.txt: "_s)) << form->error().toStdString();
    userData << form->error().mid(form->error().indexOf(u": "_s) + 2);
    audit(u"ImportYouTubeAccountDialog, a file that cannot be read"_s);
    // Files the check refuses, each with its reason.
    const QByteArray header = "# Netscape HTTP Cookie File\n";
    for (const auto& [name, content] :
         {std::pair{u"empty"_s, QByteArray()}, std::pair{u"unmarked"_s, QByteArray("# Cookies\n")},
          std::pair{u"rowless"_s, header + "# nothing here\n"},
          std::pair{u"elsewhere"_s, header + ".example.test\tTRUE\t/\tFALSE\t0\tname\tvalue\n"}}) {
        _dialogs.openPath = _appData.path(u"cookies/%1.txt"_s.arg(name));
        test_support::writeFile(*_dialogs.openPath, content);
        const QString before = form->error();
        form->pick();
        ASSERT_TRUE(waitUntil([&] { return form->error() != before && !form->error().isEmpty(); }))
            << name.toStdString();
        settle();
        audit(u"ImportYouTubeAccountDialog, a refused file: "_s + form->error());
    }

    // Presets the user named as texts the lookup knows, shown as they were named.
    const QStringList presetNames{u"History"_s, u"Error: Night mix"_s};
    userData << presetNames;
    showDialog(u"PresetSelectionDialog"_s,
               u"presets: [{ id: \"a\", name: \"History\" }, { id: \"b\", name: \"Error: Night mix\" }]"_s);
    ASSERT_TRUE(isOpen(_window->findChild<QObject*>(u"dialog"_s)));
    audit(u"PresetSelectionDialog"_s);
    for (const QString& name : presetNames) {
        EXPECT_TRUE(showsAsIs(name)) << name.toStdString();
    }

    showMirroredRouter();
    walkFailedReset();
}

// The walk itself: it sees an English text the language translates, a text the pattern rules
// translate, a text that went through the lookup without a translation, a control without a
// name, one that ignores assistive technology's press and a text that shows nothing but is named,
// wherever they lie; it leaves names, links and user data alone. In a language of another script
// it also sees English shown without the lookup.
TEST_F(ScreenWalkFixture, SeesEnglishTextsAndUnnamedControls) {
    const QString scene =
        uR"(
Window {
    width: 400; height: 400; visible: true
    Column {
        Text { text: "Cancel" }
        Item { Text { text: "3 final files" } }
        Text { text: "Morning jazz session" }
        Text { text: "https://www.example.test/watch?v=1" }
        AppText { english: "Cancel" }
        AppText { english: "A text nobody has translated" }
        AppText { english: "yt-dlp · MP4" }
        Text { text: "Shown without the lookup" }
        Item { objectName: "unnamed"; width: 10; height: 10; activeFocusOnTab: true }
        AppButton { text: "Save" }
        AppIconButton { iconName: "delete"; text: "A control nobody has translated" }
        Text { visible: false; text: "Retry" }
        AppText { objectName: "emptyTitle"; Accessible.name: "H.264 • MP4" }
        Rectangle { objectName: "card"; width: 10; height: 10; Accessible.role: Accessible.Button; Accessible.name: "Clip" }
    }
})"_s;
    userData << u"Morning jazz session"_s;
    const auto open = [&](AppLocaleOption language) {
        useLook(AppThemeMode::light, language);
        _window.reset(qobject_cast<QQuickWindow*>(_harness->create(scene).release()));
        ASSERT_NE(_window, nullptr);
        settle();
    };

    open(AppLocaleOption::german);
    QStringList untranslated = untranslatedTexts();
    ASSERT_EQ(untranslated.size(), 4) << untranslated.join(u'\n');
    EXPECT_TRUE(untranslated[0].endsWith(u"QQuickText: \"Cancel\""_s)) << untranslated[0];
    EXPECT_TRUE(untranslated[1].endsWith(u"QQuickItem/QQuickText: \"3 final files\""_s)) << untranslated[1];
    EXPECT_TRUE(untranslated[2].endsWith(u"AppText: \"A text nobody has translated\""_s)) << untranslated[2];
    // What a screen reader calls the icon button, its tooltip.
    EXPECT_TRUE(untranslated[3].endsWith(u"AppIconButton, named: \"A control nobody has translated\""_s))
        << untranslated[3];
    const QStringList unnamed = unnamedControls();
    ASSERT_EQ(unnamed.size(), 1) << unnamed.join(u'\n');
    EXPECT_TRUE(unnamed[0].endsWith(u"QQuickItem(unnamed)"_s)) << unnamed[0];
    // A card that says it is a button but ignores the press; the button of our set answers it.
    const QStringList unpressable = unpressableControls();
    ASSERT_EQ(unpressable.size(), 1) << unpressable.join(u'\n');
    EXPECT_TRUE(unpressable[0].endsWith(u"QQuickRectangle(card)"_s)) << unpressable[0];
    const QStringList empty = emptyNamedTexts();
    ASSERT_EQ(empty.size(), 1) << empty.join(u'\n');
    EXPECT_TRUE(empty[0].contains(u"(emptyTitle): named \"H.264 • MP4\""_s)) << empty[0];

    open(AppLocaleOption::persian);
    untranslated = untranslatedTexts();
    ASSERT_EQ(untranslated.size(), 5) << untranslated.join(u'\n');
    EXPECT_TRUE(untranslated[2].endsWith(u"AppText: \"A text nobody has translated\""_s)) << untranslated[2];
    EXPECT_TRUE(untranslated[3].endsWith(u"QQuickText: \"Shown without the lookup\""_s)) << untranslated[3];
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenWalk, ::testing::ValuesIn(app_locale::all()),
                         [](const ::testing::TestParamInfo<AppLocaleOption>& info) {
                             return app_locale::languageCode(info.param).toStdString();
                         });

}  // namespace
