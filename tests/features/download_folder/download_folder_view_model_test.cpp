// The download folder screen's model over the real holder, settings file and folder rules: the
// folder shown, choosing a folder through the dialog (which opens in the folder in use; the
// chosen one is created with its parents), a folder that cannot be made, going back to the
// default, and opening the folder in the file manager.

#include "recording_file_manager.h"
#include "settings_page_fixture.h"

#include "features/download_folder/download_folder_view_model.h"
#include "services/settings_backup/scripted_file_dialogs.h"
#include "support/await.h"
#include "support/qt_printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;

namespace {

// A choice runs from the scripted dialog through creating the folder to the settings holder and
// its file, and the tests check the task's result, the folder shown, the stored value and the
// notices along that path. An empty download path means that the default applies, so the path and
// the folder shown are checked separately. The default is loaded asynchronously, which is why
// setup waits for it before a test starts. Failures are provoked at single points of the path, and
// the setting must then still be empty.
class DownloadFolderModel : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        holder().setQuietPeriod(0ms);
        _model = std::make_unique<DownloadFolderViewModel>(&holder(), &_downloadFolders, &_dialogs);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // default that never loaded.
        ASSERT_TRUE(test_support::waitUntil([&] { return _model->defaultLoaded(); }));
    }
    void TearDown() override {
        // The model holds pointers to the holder, the folder service and the dialogs, so it goes
        // before the fixture takes those down.
        _model.reset();
        SettingsPageFixture::TearDown();
    }

    YtDlpSettingsNotifier& holder() { return *root().ytDlpSettings(); }
    // Spelled out here instead of asked from the folder service, so the service's own answer is
    // tested against it.
    QString defaultFolder() const { return _appData.path(u"home/Downloads/Tavrane"_s); }

    // Runs "Choose another folder" with the dialog answering `answer` (cancelled when none).
    bool choose(std::optional<QString> answer) {
        _dialogs.folderPath = std::move(answer);
        // Waits for the whole operation; the result is true when the setting was changed, and
        // false for a cancelled dialog as well as for a failure.
        const bool changed = await(_model->selectDownloadPath());
        EXPECT_EQ(_dialogs.title, u"Select download folder"_s);
        return changed;
    }
    QStringList loggedMessages() {
        // Flushed first, so that entries still waiting to be written are among those read back.
        AppLogger::flush();
        QStringList messages;
        for (const AppLogEntry& entry : await(AppLogger::getLogEntries())) {
            messages << entry.message();
        }
        return messages;
    }

    std::unique_ptr<DownloadFolderViewModel> _model;
};

TEST_F(DownloadFolderModel, WithoutAFolderSetTheDefaultIsShown) {
    EXPECT_EQ(_model->downloadPath(), QString());
    EXPECT_EQ(_model->defaultPath(), defaultFolder());
    EXPECT_EQ(_model->shownFolder(), defaultFolder());
}

TEST_F(DownloadFolderModel, AChosenFolderIsCreatedStoredAndShown) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    const QString folder = _appData.path(u"media/new/videos"_s);
    EXPECT_TRUE(choose(folder));
    EXPECT_EQ(_dialogs.startFolder, defaultFolder()) << "the dialog opens in the folder in use";
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(_model->shownFolder(), folder);
    // Loaded from the file, not from the holder: by the time the task has finished, the folder
    // must already be on disk.
    EXPECT_EQ(await(_settingsFile.loadYtDlpSettings())->downloadPath(), folder);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Download folder updated"_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Download folder"_s);
    EXPECT_EQ(banners.at(0).at(2).value<AppNotificationKind>(), AppNotificationKind::success);
}

TEST_F(DownloadFolderModel, CancellingTheDialogChangesNothing) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    // Cancelling gives the same false as a failure, but without a notice.
    EXPECT_FALSE(choose(std::nullopt));
    EXPECT_EQ(_model->downloadPath(), QString());
    EXPECT_TRUE(banners.isEmpty());
    EXPECT_FALSE(_model->busy());
}

TEST_F(DownloadFolderModel, AFolderChooserThatFailsIsToldNotOnlyLogged) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    _dialogs.folderChooserFails = true;
    // An answer is scripted along with the failure, so a model that overlooked the failure would
    // store this folder.
    EXPECT_FALSE(choose(_appData.path(u"never"_s)));
    EXPECT_EQ(_model->downloadPath(), QString());
    EXPECT_FALSE(_model->busy());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Could not change the download folder"_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Download folder needs attention"_s);
    EXPECT_EQ(banners.at(0).at(2).value<AppNotificationKind>(), AppNotificationKind::error);
    EXPECT_TRUE(loggedMessages().contains(u"Failed to select download folder"_s));
}

TEST_F(DownloadFolderModel, AFolderThatCannotBeMadeLeavesTheSettingAndSaysSo) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    // A plain file stands where the parent folder would have to be, so creating the folder fails
    // whatever permissions the test runs with.
    QFile blocker(_appData.path(u"plain-file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(choose(_appData.path(u"plain-file/inside"_s)));
    EXPECT_EQ(_model->downloadPath(), QString());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Could not change the download folder"_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Download folder needs attention"_s);
    EXPECT_EQ(banners.at(0).at(2).value<AppNotificationKind>(), AppNotificationKind::error);
    EXPECT_TRUE(loggedMessages().contains(u"Failed to select download folder"_s));
}

TEST_F(DownloadFolderModel, AFolderThatCannotBeStoredIsTakenBackAndReported) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    const QString file = *_settingsFile.getSettingsFilePath();
    // Blocked after setup and before the choice, so it is the write of this choice that fails and
    // the new path has to be undone in the holder.
    blockFolderOf(file);
    EXPECT_FALSE(choose(_appData.path(u"elsewhere"_s)));
    EXPECT_EQ(_model->downloadPath(), QString()) << "the folder in use is the one the user was told stays";
    // The last notice is checked, since the number of notices is not fixed here.
    EXPECT_EQ(banners.last().at(0).toString(), u"Could not change the download folder"_s);
    unblockFolderOf(file);
}

TEST_F(DownloadFolderModel, RestoringTheDefaultStoresNoFolder) {
    ASSERT_TRUE(choose(_appData.path(u"custom"_s)));
    // The second choice is there to show where the dialog starts once a folder has been set.
    ASSERT_TRUE(choose(_appData.path(u"other"_s)));
    EXPECT_EQ(_dialogs.startFolder, _appData.path(u"custom"_s)) << "the next dialog opens in the chosen folder";
    // Created after both choices, so their success notices are not counted and the one expected
    // below belongs to the reset.
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    EXPECT_TRUE(await(_model->resetToDefault()));
    EXPECT_EQ(_model->downloadPath(), QString());
    EXPECT_EQ(await(_settingsFile.loadYtDlpSettings())->downloadPath(), QString())
        << "the rule, not today's default path, is stored";
    EXPECT_EQ(_model->shownFolder(), defaultFolder());
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Default download location restored"_s);
}

TEST_F(DownloadFolderModel, OpensTheDefaultFolderCreatingItWhenMissing) {
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    // Without this check, finding the folder afterwards would not prove that opening it created
    // it.
    ASSERT_FALSE(QFileInfo::exists(defaultFolder()));
    EXPECT_TRUE(await(_model->openDownloadFolder()));
    EXPECT_TRUE(QFileInfo(defaultFolder()).isDir());
    // The file manager receives a file URL, not a path. Comparing the whole list also proves that
    // it was asked once.
    EXPECT_EQ(fileManager.shownFolders(), QStringList{QUrl::fromLocalFile(defaultFolder()).toString()});
}

TEST_F(DownloadFolderModel, AFolderNoFileManagerCanShowIsReported) {
    QSignalSpy banners(_model.get(), &DownloadFolderViewModel::notice);
    const QByteArray savedPath = qgetenv("PATH");
    // No recording file manager is registered here, and PATH names a folder without programs, so
    // no command can be found to show the folder either.
    qputenv("PATH", _appData.path(u"empty"_s).toUtf8());
    const bool opened = await(_model->openDownloadFolder());
    // The environment belongs to the whole process, so PATH is put back before any expectation can
    // end the test early.
    qputenv("PATH", savedPath);
    EXPECT_FALSE(opened);
    ASSERT_EQ(banners.size(), 1);
    EXPECT_EQ(banners.at(0).at(0).toString(), u"Could not open the download location"_s);
    EXPECT_EQ(banners.at(0).at(1).toString(), u"Download folder needs attention"_s);
}

TEST_F(DownloadFolderModel, WithoutAnyDefaultFolderItSaysSoAndOpensNothing) {
    // Both lookups come back empty, so there is no default to fall back on. The service is
    // declared before the model that points to it and so outlives it.
    DownloadPathService nowhere({[] { return std::optional<QString>(); }, [] { return std::optional<QString>(); }});
    DownloadFolderViewModel model(&holder(), &nowhere, &_dialogs);
    // Loaded means that the lookup has ended, not that it found a folder.
    ASSERT_TRUE(test_support::waitUntil([&] { return model.defaultLoaded(); }));
    EXPECT_EQ(model.defaultPath(), QString());
    // With neither a chosen nor a default folder, the text shown is a message and not a path,
    // while defaultPath stays empty.
    EXPECT_EQ(model.shownFolder(), u"Working folder unavailable"_s);
    QSignalSpy banners(&model, &DownloadFolderViewModel::notice);
    // Unlike a missing file manager, this returns false without a notice.
    EXPECT_FALSE(await(model.openDownloadFolder()));
    EXPECT_TRUE(banners.isEmpty());
}

}  // namespace
