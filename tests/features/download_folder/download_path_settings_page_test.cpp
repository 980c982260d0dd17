// The download folder screen in a real window: opened from the router, it shows the default
// folder until one is chosen through the folder dialog, then the chosen one; "Restore default"
// goes back.

#include "recording_file_manager.h"
#include "settings_page_fixture.h"

#include "features/download_folder/download_folder_view_model.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::waitUntil;

namespace {

class DownloadPathSettingsPage : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        root().ytDlpSettings()->setQuietPeriod(0ms);
    }
    // The user answers the dialogs the page is given (`Providers.fileDialogs`, the fixture's).
    QString shown() const { return item(u"currentFolderText"_s)->property("text").toString(); }
};

TEST_F(DownloadPathSettingsPage, OpensFromTheRouterAndItsBackButtonCloses) {
    showRouter();
    const QString key = root().router()->openPage(u"DownloadPathSettings"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"currentFolderText"_s) != nullptr; }));
    settle();
    click(button(u"Back"_s));
    EXPECT_TRUE(waitUntil([&] { return !root().router()->isOpenedPage(key); }));
}

TEST_F(DownloadPathSettingsPage, ChoosesAFolderThroughTheDialogAndRestoresTheDefault) {
    showPage(u"DownloadPathSettings"_s);
    const QString defaultFolder = _appData.path(u"home/Downloads/Tavrane"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"restoreDefaultRow"_s)->isEnabled(); }));
    EXPECT_EQ(shown(), defaultFolder);

    const QString chosen = _appData.path(u"films/new"_s);
    _dialogs.folderPath = chosen;
    click(item(u"chooseFolderRow"_s));
    ASSERT_TRUE(waitUntil([&] { return shown() == chosen; }));
    EXPECT_EQ(_dialogs.title, u"Select download folder"_s);
    EXPECT_EQ(_dialogs.startFolder, defaultFolder);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
    EXPECT_EQ(root().ytDlpSettings()->settings().downloadPath(), chosen);

    // Opening shows the chosen folder in the file manager.
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    click(item(u"openFolderRow"_s));
    ASSERT_TRUE(waitUntil([&] { return !fileManager.shownFolders().isEmpty(); }));
    EXPECT_EQ(fileManager.shownFolders(), QStringList{QUrl::fromLocalFile(chosen).toString()});

    click(item(u"restoreDefaultRow"_s));
    ASSERT_TRUE(waitUntil([&] { return shown() == defaultFolder; }));
    EXPECT_EQ(root().ytDlpSettings()->settings().downloadPath(), QString());
}

TEST_F(DownloadPathSettingsPage, CancellingTheDialogKeepsTheFolder) {
    showPage(u"DownloadPathSettings"_s);
    ASSERT_TRUE(waitUntil([&] { return item(u"restoreDefaultRow"_s)->isEnabled(); }));
    click(item(u"chooseFolderRow"_s));
    ASSERT_TRUE(waitUntil([&] { return item(u"chooseFolderRow"_s)->isEnabled(); }));
    EXPECT_EQ(_dialogs.title, u"Select download folder"_s);
    EXPECT_EQ(root().ytDlpSettings()->settings().downloadPath(), QString());
}

// A folder is the user's own: shown as it is in every language, even where its name reads like
// a text the translations know ("… resolution", "… is active").
TEST_F(DownloadPathSettingsPage, TheFolderIsShownAsItIsInEveryLanguage) {
    useLook(AppThemeMode::light, AppLocaleOption::persian);
    for (const QString& name : {u"4K resolution"_s, u"Work is active"_s}) {
        const QString folder = _appData.path(name);
        test_support::await(root().ytDlpSettings()->updateSettings(
            root().ytDlpSettings()->settings().copyWith({.downloadPath = folder})));
        showPage(u"DownloadPathSettings"_s);
        ASSERT_TRUE(waitUntil([&] { return item(u"currentFolderText"_s) != nullptr; }));
        EXPECT_EQ(shown(), folder);
        EXPECT_NE(find([&](QQuickItem* candidate) {
                      return candidate->inherits("QQuickText") && candidate->property("text").toString() == folder &&
                             candidate->parentItem() &&
                             candidate->parentItem() != item(u"currentFolderText"_s)->parentItem();
                  }),
                  nullptr)
            << "the row that opens the folder shows it as it is too";
    }
}

}  // namespace
