// The settings screen loaded offscreen with the real services: every row with its value, the
// layout for wide and narrow windows, the choice dialogs storing their value, the sub-pages
// opening on the scaffold's navigator, the update section reached from outside, and flows that
// run from the rows through their dialogs.

#include "screen_look.h"
#include "settings_page_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "core/navigation/floating_navigation.h"
#include "services/storage/preference_keys.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QFile>
#include <QTest>
#include <QTextLayout>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Loads the real settings page in an offscreen window and works it as a user would, by clicks and
// keys, then compares what the rows show with the services and the stored preferences. A test
// calls show() before it looks for an item, and prepares presets, languages and dialog paths early
// enough for the page or a flow to find them. Items are found by object name, and a shown one goes
// before a hidden one of the same name. Dialogs, storage and page changes can finish later than
// the click that starts them, so such steps are followed by a wait.
class SettingsPage : public SettingsPageFixture {
protected:
    // The row must exist: there is no null check, so a test asserts a doubtful name first.
    QString subtitleOf(const char* row) const {
        return item(QString::fromLatin1(row))->property("subtitle").toString();
    }
    // Measured in the settings body's coordinates, so scrolling does not move the result and rows
    // in different columns can be compared. A name not found gives -1, which cannot pass as lying
    // below or to the right of a shown section.
    double yOf(const char* name) const {
        QQuickItem* found = item(QString::fromLatin1(name));
        return found ? found->mapToItem(item(u"settingsBody"_s), QPointF()).y() : -1;
    }
    double xOf(const char* name) const {
        QQuickItem* found = item(QString::fromLatin1(name));
        return found ? found->mapToItem(item(u"settingsBody"_s), QPointF()).x() : -1;
    }
    QString bannerText() const {
        QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
        return banner ? banner->property("message").toString() : QString();
    }
};

TEST_F(SettingsPage, EveryRowShowsItsValue) {
    show();
    ASSERT_TRUE(isA(page(), "SettingsPage"));
    const struct {
        const char* row;
        const char* subtitle;
    } rows[] = {
        {"downloadFolderRow", "Choose and verify where completed files go"},
        {"ytDlpRow", "Connection, retries, captions, and advanced controls"},
        {"accountsRow", "Anonymous mode · safest default"},
        {"deleteBehaviorRow", "Always ask"},
        {"appearanceRow", "System Default · Material You · Material Expressive"},
        {"closeBehaviorRow", "Ask every time"},
        {"languageRow", "English · English"},
        {"logsRow", "Search errors, warnings, and download details"},
        {"logLevelRow", "WARNING"},
        {"logFolderRow", "View diagnostic files in Explorer"},
        {"backupPresetsRow", "Save custom presets to a file"},
        {"restorePresetsRow", "Restore custom presets from a backup"},
        {"exportSettingsRow", "Save all app settings to a file"},
        {"importSettingsRow", "Restore app settings from a file"},
        {"exportLogsRow", "Save application logs to a file"},
        {"configFolderRow", "View Tavrane configuration files"},
        {"versionRow", "1.2.4 (124)"},
        {"openSourceRow", "Source code, documentation, and issue tracker"},
        {"resetRow", "Clear all local app data and start over"},
    };
    for (const auto& r : rows) {
        ASSERT_NE(item(QString::fromLatin1(r.row)), nullptr) << r.row;
        // UTF-8 here because several subtitles hold a middle dot, which the Latin-1 conversion
        // used for the plain ASCII row names would garble.
        EXPECT_EQ(subtitleOf(r.row), QString::fromUtf8(r.subtitle)) << r.row;
    }
    EXPECT_EQ(subtitleOf("settingsFileRow"), _settingsFile.getSettingsFilePath().value());
    for (const char* name : {"ytdlp_settings_section", "ffmpeg_settings_section", "ytdlp_settings_widget",
                             "ffmpeg_settings_widget", "updateStatusRow"}) {
        EXPECT_NE(item(QString::fromLatin1(name)), nullptr) << name;
    }
    // A value changed elsewhere shows at once.
    await(root().deletePreference()->setPreference(DeletePreference::fileOnly));
    EXPECT_EQ(subtitleOf("deleteBehaviorRow"), u"Delete file only"_s);
}

// The settings file's path is shown as it is and, where it needs two lines, breaks after a
// separator (or where a name breaks anyway, after a hyphen or a space): never inside
// "settings.json".
TEST_F(SettingsPage, TheSettingsFilesPathBreaksAfterASeparator) {
    show(QSize(400, 700));
    const QString path = _settingsFile.getSettingsFilePath().value();
    QQuickItem* row = item(u"settingsFileRow"_s);
    ASSERT_NE(row, nullptr);
    QQuickItem* shown = nullptr;
    // Searches the whole item tree below the row, since the text may sit several levels deep. The
    // std::function lets the lambda call itself, and the last match wins.
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->inherits("QQuickText") && child->property("text").toString().contains(u"settings.json"_s)) {
                shown = child;
            }
            look(child);
        }
    };
    look(row);
    ASSERT_NE(shown, nullptr);
    const QString text = shown->property("text").toString();
    // The shown text can carry zero-width spaces (U+200B) that mark where a line may break. Taken
    // out, it must be the path exactly, so the marks change the layout and not the characters.
    EXPECT_EQ(QString(text).remove(QChar(0x200B)), path);
    // Laid out as the text element lays it out: its font, width and wrap mode.
    QTextLayout layout(text, shown->property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(shown->property("wrapMode").toInt()));
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    // A line has no length until its width is set, so the width comes before the slice is read.
    // createLine() returns an invalid line once the text is used up, which ends the loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(shown->width());
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    ASSERT_GT(lines.size(), 1) << "a path that fits on one line shows nothing here: " << path.toStdString();
    // The file name must be whole on the last line. For /a/b/settings.json a break after "/a/"
    // leaves "b/settings.json", which ends in "/settings.json"; a break after "/a/b/" leaves just
    // "settings.json", the second case. remove() changes the line in place, so the second
    // comparison sees it without marks too.
    EXPECT_TRUE(lines.last().remove(QChar(0x200B)).endsWith(u"/settings.json"_s) || lines.last() == u"settings.json"_s)
        << lines.join(u" | ").toStdString();
    // Between the parts of a name only where it has a word break of its own.
    for (const QString& line : lines.first(lines.size() - 1)) {
        // A line may end in the mark it broke at, which would hide the separator before it from
        // endsWith().
        const QString bare = QString(line).remove(QChar(0x200B));
        EXPECT_TRUE(bare.endsWith(u'/') || bare.endsWith(u'-') || bare.endsWith(u' '))
            << lines.join(u" | ").toStdString();
    }
}

// German with text at 130 % on a 420 px window: every title and supporting line is whole.
TEST_F(SettingsPage, RowTextsAreWholeInGermanWithLargeText) {
    // Text scale and language are in place before the page loads. The language holder is set as
    // well, because the fixture makes the interface follow that holder.
    applyScreenLook(AppThemeMode::light, AppLocaleOption::german, AppThemeColor::violet,
                    stillPictures().copyWith({.textScale = 1.3}));
    await(root().appLocale()->setLocale(AppLocaleOption::german, false));
    show(QSize(420, 760));
    QStringList cut;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* under) {
        for (QQuickItem* child : under->childItems()) {
            if (child->isVisible() && isA(child, "AppText") && child->property("truncated").toBool()) {
                cut << child->property("text").toString();
            }
            look(child);
        }
    };
    look(item(u"settingsBody"_s));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u" | ").toStdString();
}

TEST_F(SettingsPage, WideWindowsShowTwoColumnsAndNarrowOnesOneInTheirOrder) {
    show({1280, 800});
    // Equal x means the same column: updates lie below downloads, and appearance lies to the right
    // of both. Only relations are compared, so spacing can change without touching the test.
    EXPECT_EQ(xOf("appUpdatesSection"), xOf("downloadsSection"));
    EXPECT_GT(yOf("appUpdatesSection"), yOf("downloadsSection"));
    EXPECT_GT(xOf("appearanceSection"), xOf("downloadsSection"));
    EXPECT_GT(yOf("diagnosticsSection"), yOf("languageSection"));
    EXPECT_GT(xOf("ffmpeg_settings_section"), xOf("ytdlp_settings_section"));

    _window->setWidth(900);
    settle();
    const char* order[] = {"downloadsSection",        "appearanceSection",  "languageSection",
                           "appUpdatesSection",       "diagnosticsSection", "ytdlp_settings_section",
                           "ffmpeg_settings_section", "backupSection",      "aboutSection"};
    // Each section shares the first one's x and lies below the one before it, so the nine names
    // prove a single column in this exact order. In the wide window updates came under downloads;
    // here they are fourth.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_EQ(xOf(order[i]), xOf(order[0])) << order[i];
        EXPECT_GT(yOf(order[i]), yOf(order[i - 1])) << order[i];
    }
    // The side margins: 24 from 720 of width, else 12.
    EXPECT_EQ(item(u"settingsBody"_s)->x(), 24);
    _window->setWidth(600);
    settle();
    EXPECT_EQ(item(u"settingsBody"_s)->x(), 12);
}

TEST_F(SettingsPage, ChoiceDialogsStoreTheChosenValue) {
    show();
    click(item(u"logLevelRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"logLevelDialog"_s); }));
    // The number in the item's name is the choice's index and, for the log level, the stored value
    // too: choice4 shows ERROR and is stored as 4.
    click(item(u"choice4"_s));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(u"logLevelDialog"_s); }));
    EXPECT_EQ(subtitleOf("logLevelRow"), u"ERROR"_s);
    ASSERT_TRUE(waitUntil([&] { return _store->value(PreferenceKeys::logLevel) == 4; }, 3s));

    click(item(u"deleteBehaviorRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"deletePreferenceDialog"_s); }));
    click(item(u"choice1"_s));
    // The dialogs share item names such as choice1, so one must have closed before the next is
    // used, or the lookup could hit the wrong one.
    ASSERT_TRUE(waitUntil([&] { return !isOpen(u"deletePreferenceDialog"_s); }));
    EXPECT_EQ(subtitleOf("deleteBehaviorRow"), u"Remove from list only"_s);

    click(item(u"closeBehaviorRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"closeBehaviorDialog"_s); }));
    click(item(u"choice1"_s));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(u"closeBehaviorDialog"_s); }));
    EXPECT_EQ(subtitleOf("closeBehaviorRow"), u"Minimize to system tray"_s);
    EXPECT_EQ(_store->value(PreferenceKeys::windowsCloseBehavior).value(), 1);

    // Cancel leaves the value.
    click(item(u"logLevelRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"logLevelDialog"_s); }));
    click(item(u"choiceCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return !isOpen(u"logLevelDialog"_s); }));
    EXPECT_EQ(subtitleOf("logLevelRow"), u"ERROR"_s);
}

TEST_F(SettingsPage, SubPagesOpenUnderTheNavigationAndTheYtDlpScreenAboveIt) {
    show();
    const struct {
        const char* row;
        const char* page;
    } pages[] = {
        {"downloadFolderRow", "DownloadPathSettings"},
        {"accountsRow", "CookieManagerPage"},
        {"appearanceRow", "AppearanceSettingsPage"},
        {"languageRow", "LanguageSelectionPage"},
        {"logsRow", "LogsViewerPage"},
    };
    // Kept to recognise the very same page instance after going back, not just a page of the same
    // type.
    QQuickItem* settings = page();
    for (const auto& p : pages) {
        QQuickItem* row = item(QString::fromLatin1(p.row));
        ASSERT_NE(row, nullptr) << p.row;
        click(row);
        // Types are compared by the start of the class name, because QML adds a generated suffix
        // to the names of its types.
        EXPECT_TRUE(isA(page(), p.page)) << p.row;
        EXPECT_TRUE(isA(current(u"rootNavigator"_s), "MainScaffold"));
        EXPECT_TRUE(item(u"scaffoldRail"_s)->isVisible());
        EXPECT_TRUE(root().router()->pop());
        ASSERT_TRUE(waitUntil([&] { return page() == settings; })) << p.row;
    }
    click(item(u"languageRow"_s));
    EXPECT_FALSE(page()->property("isFirstRun").toBool());
    root().router()->pop();
    ASSERT_TRUE(waitUntil([&] { return page() == settings; }));

    // This one goes on the root navigator and covers the scaffold. Exactly one pushed location
    // remains, since each earlier page was popped.
    click(item(u"ytDlpRow"_s));
    EXPECT_TRUE(isA(current(u"rootNavigator"_s), "YtDlpSettingsPage"));
    EXPECT_EQ(root().router()->pushedLocations(), QStringList{u"/ytdlp-settings"_s});
}

// Wherever "Back" shows, Escape and Alt+Left go back as it does: from every sub-page under the
// navigation and from the yt-dlp screen above it.
TEST_F(SettingsPage, EscapeAndAltLeftGoBackFromEverySubPage) {
    show();
    QQuickItem* settings = page();
    // Both parts are needed: under the yt-dlp screen the inner navigator still shows the settings
    // page, so page() alone would say that nothing had opened.
    const auto atSettings = [&] { return page() == settings && isA(current(u"rootNavigator"_s), "MainScaffold"); };
    for (const char* row :
         {"downloadFolderRow", "accountsRow", "appearanceRow", "languageRow", "logsRow", "ytDlpRow"}) {
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                             std::pair{Qt::Key_Left, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
            click(item(QString::fromLatin1(row)));
            ASSERT_TRUE(test_support::waitUntil([&] { return !atSettings(); })) << row;
            settle();
            QTest::keyClick(_window.get(), key, modifiers);
            ASSERT_TRUE(test_support::waitUntil(atSettings)) << row << ", key " << int(key);
        }
    }
}

TEST_F(SettingsPage, TheUpdateBannersActionScrollsToTheUpdateCard) {
    // In a narrow window the sections stand in one column, which puts updates below three others
    // and makes a scroll necessary.
    show({400, 700});
    root().router()->go(u"/home"_s);
    await(root().router()->openAppUpdateSettings());
    QQuickItem* scroll = item(u"settingsScroll"_s);
    QQuickItem* section = item(u"appUpdatesSection"_s);
    ASSERT_NE(section, nullptr);
    // Relative to the visible view, not to its content. Together the checks say that the view
    // scrolled and the card's top is in its upper half: in a view 600 high, from 0 to below 300.
    const double top = section->mapToItem(scroll, QPointF()).y();
    EXPECT_GT(scroll->property("contentY").toDouble(), 0);
    EXPECT_GE(top, 0);
    EXPECT_LT(top, scroll->height() / 2);
}

// Tab goes from row to row as from button to button, and Space opens what a row opens; a row
// whose switch takes the keyboard is no stop of its own.
TEST_F(SettingsPage, TabGoesFromRowToRowAndSpaceOpensOne) {
    show();
    QQuickItem* folderRow = item(u"downloadFolderRow"_s);
    ASSERT_NE(folderRow, nullptr);
    folderRow->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(_window.get(), Qt::Key_Tab);
    EXPECT_TRUE(item(u"ytDlpRow"_s)->hasActiveFocus());
    QTest::keyClick(_window.get(), Qt::Key_Tab);
    QQuickItem* accountsRow = item(u"accountsRow"_s);
    ASSERT_TRUE(accountsRow->hasActiveFocus());
    QTest::keyClick(_window.get(), Qt::Key_Space);
    EXPECT_TRUE(test_support::waitUntil([&] { return isA(page(), "CookieManagerPage"); }));

    root().router()->go(u"/settings"_s);
    QQuickItem* toggle = nullptr;
    // The lookup sits inside the wait because the settings page has to come back on top first; the
    // assignment keeps the item found.
    ASSERT_TRUE(test_support::waitUntil([&] { return (toggle = item(u"automaticChecksSwitch"_s)) != nullptr; }));
    toggle->forceActiveFocus(Qt::TabFocusReason);
    // Backwards from the switch the row would be the nearest stop, if it were one.
    QTest::keyClick(_window.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(item(u"automaticChecksRow"_s)->hasActiveFocus());
}

// A switch turns by a click on it, by Space while it has the focus, and by a click on its row,
// and shows the stored value.
TEST_F(SettingsPage, TheUpdateSwitchesTurnByPointerKeyboardAndRow) {
    show();
    QQuickItem* toggle = item(u"automaticChecksSwitch"_s);
    ASSERT_NE(toggle, nullptr);
    // Makes one move and expects the opposite of the current value in three places: the holder,
    // the store and the switch itself. The target is worked out before the move, so the start
    // value does not matter. A failed ASSERT leaves just this lambda, not the test.
    const auto turn = [&](const std::function<void()>& move, const char* how) {
        const bool wanted = !root().appUpdate()->automaticChecks();
        move();
        ASSERT_TRUE(waitUntil([&] { return root().appUpdate()->automaticChecks() == wanted; }, 3s)) << how;
        EXPECT_TRUE(waitUntil([&] { return _store->value(PreferenceKeys::appUpdateAutomaticChecks) == wanted; }, 3s))
            << how;
        EXPECT_EQ(toggle->property("checked").toBool(), wanted) << how;
    };
    turn([&] { click(toggle); }, "click");
    turn(
        [&] {
            toggle->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(_window.get(), Qt::Key_Space);
        },
        "Space");
    turn([&] { click(item(u"automaticChecksRow"_s)); }, "row");
    // The fourth turn. An even number brings automatic checks back to where they began (on, off,
    // on, off, on), which the second switch needs.
    turn([&] { click(toggle); }, "click again");

    // The second switch answers while automatic checks are on (as they are by default).
    ASSERT_TRUE(root().appUpdate()->automaticChecks());
    const bool background = root().appUpdate()->backgroundDownloads();
    click(item(u"backgroundDownloadsSwitch"_s));
    ASSERT_TRUE(waitUntil([&] { return root().appUpdate()->backgroundDownloads() != background; }, 3s));
    EXPECT_EQ(item(u"backgroundDownloadsSwitch"_s)->property("checked").toBool(), !background);
}

TEST_F(SettingsPage, PresetBackupRunsThroughItsDialogAndRestoreAsksFirst) {
    await(_presets.addPreset(CustomPreset(u"music"_s, u"Music"_s, YtDlpSettings(), QDateTime::currentDateTime())));
    await(_presets.addPreset(CustomPreset(u"talks"_s, u"Talks"_s, YtDlpSettings(), QDateTime::currentDateTime())));
    _dialogs.savePath = _appData.path(u"home/presets.json"_s);
    show();
    click(item(u"backupPresetsRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"presetSelectionDialog"_s); }));
    EXPECT_FALSE(item(u"backupButton"_s)->isEnabled());
    click(item(u"presetRow1"_s));
    EXPECT_EQ(item(u"backupButton"_s)->property("text").toString(), u"Backup (1)"_s);
    // With one of two already ticked, the row for all completes the selection to 2 instead of
    // clearing it.
    click(item(u"selectAllRow"_s));
    EXPECT_EQ(item(u"backupButton"_s)->property("text").toString(), u"Backup (2)"_s);
    click(item(u"backupButton"_s));
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(*_dialogs.savePath); }));
    ASSERT_TRUE(waitUntil([&] { return bannerText() == u"Backed up 2 presets successfully."_s; }));

    // Restore asks before it reads; a tap outside the question ends it.
    _dialogs.openPath = *_dialogs.savePath;
    click(item(u"restorePresetsRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"restorePresetsDialog"_s); }));
    // Both presets are still stored, so 2 restored means that both were replaced.
    click(item(u"replaceButton"_s));
    ASSERT_TRUE(waitUntil([&] { return bannerText() == u"Restored 2 presets successfully."_s; }));
}

// The holders read an imported backup again at once: the page hands the import on to the root.
TEST_F(SettingsPage, AnImportedBackupReachesTheHoldersAtOnce) {
    // German is exported and English set afterwards, so only a real import can bring German back.
    // The export goes straight through the service; the row under test is the import.
    await(root().appLocale()->setLocale(AppLocaleOption::german, true));
    _dialogs.savePath = _appData.path(u"home/settings-backup.json"_s);
    ASSERT_TRUE(await(_settingsBackup.exportSettings()));
    await(root().appLocale()->setLocale(AppLocaleOption::english, true));
    _dialogs.openPath = *_dialogs.savePath;
    show();
    click(item(u"importSettingsRow"_s));
    ASSERT_TRUE(waitUntil([&] { return bannerText().startsWith(u"Settings applied · "_s); })) << bannerText();
    EXPECT_EQ(root().appLocale()->option(), AppLocaleOption::german);
}

TEST_F(SettingsPage, ResetAsksThenShowsItsProgressAndRelaunches) {
    show();
    click(item(u"resetRow"_s));
    ASSERT_TRUE(waitUntil([&] { return isOpen(u"resetDialog"_s); }));
    click(item(u"confirmResetButton"_s));
    // Asks for visible rather than isOpen(), which turns true only when the opening has finished;
    // the progress may be shown just briefly.
    ASSERT_TRUE(waitUntil([&] { return popup(u"resetProgressDialog"_s)->property("visible").toBool(); }));
    // The exit is recorded by the fixture and does not end the test. The relaunched program writes
    // its record in its own time, hence the second wait below.
    ASSERT_TRUE(waitUntil([&] { return !_exitCodes.isEmpty(); }, 10s));
    EXPECT_TRUE(QFile::exists(relaunchRecord()) || waitUntil([&] { return QFile::exists(relaunchRecord()); }, 5s));
}

// A reset that fails part-way on a narrow window, in German, whose sentences are long: the error
// with the paths it names fills the banner's three lines, and the restart the user must make
// still shows whole beneath them.
TEST_F(SettingsPage, AFailedResetShowsTheRestartItAsksForOnANarrowWindow) {
    // Nobody, not even root, can delete a file of the kernel's own file system.
    _resetFiles.append(u"/proc/version"_s);
    await(root().appLocale()->setLocale(AppLocaleOption::german, true));
    show({420, 760});
    click(item(u"resetRow"_s));
    ASSERT_TRUE(test_support::waitUntil([&] { return isOpen(u"resetDialog"_s); }));
    click(item(u"confirmResetButton"_s));
    // The banner's message property keeps the English text while the screen shows German, so the
    // prefix is compared in English.
    ASSERT_TRUE(waitUntil([&] { return bannerText().startsWith(u"Failed to reset app: "_s); }, 10s)) << bannerText();
    settle();
    QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
    // Finds a text by its English source, whatever language it is drawn in, and passes over hidden
    // ones, so a null result means that the sentence is not on screen.
    const auto shownText = [banner](const QString& english) -> QQuickItem* {
        for (QQuickItem* text : banner->findChildren<QQuickItem*>()) {
            if (text->isVisible() && text->property("english").toString() == english) {
                return text;
            }
        }
        return nullptr;
    };
    auto* message = banner->findChild<QQuickItem*>(u"bannerMessage"_s);
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->isVisible());
    EXPECT_EQ(message->property("lineCount").toInt(), 3) << "the message keeps to three lines";
    QQuickItem* restart = shownText(u"Restart Tavrane to finish the reset."_s);
    ASSERT_NE(restart, nullptr) << "the restart is not shown apart from the error";
    // A text can count as not truncated and still take no room, so the height is checked too.
    EXPECT_FALSE(restart->property("truncated").toBool());
    EXPECT_GT(restart->height(), 0);
}

}  // namespace
