// The maintenance flows on real files: preset backup and restore through the save and open
// dialogs, settings export and import with the import's checks, log export, the three folders in
// the desktop's file manager (a stand-in on the private bus), the settings path on the
// clipboard, and the reset followed by the relaunch, also when it fails part-way.

#include "settings_fixture.h"

#include "features/settings/settings_maintenance.h"
#include "platform/recording_file_manager.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

// Runs each maintenance flow to its end and judges it by the banners it raised, the files it wrote
// and what the scripted dialogs were asked. A test first sets the dialog paths and the answer to
// come, then awaits one flow, whose question goes out as a signal and is answered from the event
// loop. Banners gather in one list for the length of a test, even when the flows are made anew, so
// the expected counts are running totals.
struct FlowNotice {
    QString message;
    QString title;
    AppNotificationKind kind;
};

class MaintenanceTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        startFlows();
    }
    void TearDown() override {
        // As a member of the derived class the flows would otherwise live until the destructor,
        // past the point where the base has taken its services down.
        flows.reset();
        SettingsFixture::TearDown();
    }

    // Fresh flows whose banners land in `notices`.
    void startFlows() {
        // Assigning destroys the previous flows together with their connections, so an answer set
        // earlier by answerWith no longer applies; the notices already gathered stay.
        flows = makeMaintenance();
        // Without a context object the slot runs directly inside the emit, so a banner is in the
        // list as soon as it is raised.
        QObject::connect(flows.get(), &SettingsMaintenance::notice,
                         [this](const QString& message, const QString& title, AppNotificationKind kind) {
                             notices.append({message, title, kind});
                         });
    }

    // The id is the name in lower case: "Podcasts" is later chosen, backed up and restored as
    // "podcasts".
    void addPresets(const QStringList& names) {
        for (const QString& name : names) {
            await(_presets.addPreset(CustomPreset(name.toLower(), name, YtDlpSettings(), QDateTime::currentDateTime())));
        }
    }

    // Answers every question of the flows with `answer`, after the request has returned.
    void answerWith(QVariant answer) {
        // Both connections hang on the flows object, so they last until startFlows replaces it.
        // Calling this twice on the same flows would answer one question twice, which is why a
        // test that needs another answer starts fresh flows first.
        QObject::connect(flows.get(), &SettingsMaintenance::presetSelectionRequested, flows.get(),
                         [this, answer](const QVariantList& offered) {
                             offeredPresets = offered;
                             flows->answer(answer);
                         }, Qt::QueuedConnection);
        QObject::connect(flows.get(), &SettingsMaintenance::restoreQuestionRequested, flows.get(),
                         [this, answer] {
                             ++restoreQuestions;
                             flows->answer(answer);
                         }, Qt::QueuedConnection);
    }

    std::unique_ptr<SettingsMaintenance> flows;
    QList<FlowNotice> notices;
    QVariantList offeredPresets;
    int restoreQuestions = 0;
};

TEST_F(MaintenanceTest, PresetBackupOffersThePresetsAndSavesTheChosenOnes) {
    // With no presets the flow ends before any save dialog opens, as the title left empty shows.
    await(flows->runBackupPresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"There are no custom presets to back up."_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::warning);
    EXPECT_TRUE(_dialogs.title.isEmpty());

    addPresets({u"Podcasts"_s, u"Lectures"_s, u"Music"_s});
    // The choice leaves out one of three and is in another order than the stored one, so the two
    // saved entries show that the selection and not the whole list was written.
    answerWith(QStringList{u"music"_s, u"podcasts"_s});
    _dialogs.savePath = _appData.path(u"home/backup.json"_s);
    await(flows->runBackupPresets());
    ASSERT_EQ(offeredPresets.size(), 3);
    EXPECT_EQ(offeredPresets[1].toMap().value(u"name"_s), u"Lectures"_s);
    EXPECT_EQ(_dialogs.title, u"Save Preset Backup"_s);
    EXPECT_TRUE(_dialogs.suggestedName.startsWith(u"kovra_presets_backup_"_s));
    EXPECT_EQ(_dialogs.extensions, QStringList{u"json"_s});
    const QJsonObject saved = QJsonDocument::fromJson(test_support::readFile(*_dialogs.savePath)).object();
    EXPECT_EQ(saved.value(u"version"_s).toString(), u"1.0"_s);
    EXPECT_EQ(saved.value(u"presets"_s).toArray().size(), 2);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].message, u"Backed up 2 presets successfully."_s);
    EXPECT_EQ(notices[1].title, u"Preset backup"_s);
}

TEST_F(MaintenanceTest, AFailedSaveIsAFailureAndACancelledOneSaysNothing) {
    addPresets({u"Podcasts"_s});
    answerWith(QStringList{u"podcasts"_s});
    _dialogs.savePath = _appData.path(u"no/such/folder/backup.json"_s);
    await(flows->runBackupPresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Failed to back up presets: cannot write the chosen file"_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);

    // An empty path is how the scripted dialog reports Cancel. Two flows are cancelled, and the
    // count stays at the one error from before.
    _dialogs.savePath.reset();
    await(flows->runBackupPresets());
    await(flows->runExportSettings());
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(MaintenanceTest, RestoreKeepsOrReplacesAndADismissedQuestionReadsNothing) {
    addPresets({u"Podcasts"_s, u"Music"_s});
    const QString backup = _appData.path(u"home/presets.json"_s);
    // The backup is made from presets that are still stored, so every id in it collides on
    // restore; that is what separates keeping from replacing.
    test_support::writeFile(backup, _presets.createBackupJson({u"podcasts"_s, u"music"_s})->toUtf8());
    _dialogs.openPath = backup;

    // False keeps what is stored: both ids are taken, so 0 of 2 are restored.
    answerWith(false);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Restored 0 presets successfully."_s);
    EXPECT_EQ(notices[0].title, u"Preset restore"_s);
    EXPECT_EQ(_dialogs.title, u"Select Preset Backup"_s);

    startFlows();
    answerWith(true);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].message, u"Restored 2 presets successfully."_s);

    // Dismissed: the file is not read, so even a missing one raises nothing.
    startFlows();
    // An invalid QVariant is neither yes nor no and stands for closing the question.
    answerWith(QVariant());
    _dialogs.openPath = _appData.path(u"home/missing.json"_s);
    await(flows->runRestorePresets());
    // One question for each of the three runs, the dismissed one included, but only two banners.
    EXPECT_EQ(restoreQuestions, 3);
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(MaintenanceTest, ARestoreOfAFileThatIsNoBackupFails) {
    // Here the question is answered, so the flow goes on to the missing file, unlike after a
    // dismissal.
    answerWith(true);
    _dialogs.openPath = _appData.path(u"home/missing.json"_s);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].message.startsWith(u"Failed to restore presets: "_s)) << notices[0].message.toStdString();
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);
}

TEST_F(MaintenanceTest, SettingsTravelOutAndBackAndTheImportChecksTheFile) {
    // German goes into the export so that the import has something to change once the language has
    // been set to English.
    await(root().appLocale()->setLocale(AppLocaleOption::german, true));
    _dialogs.savePath = _appData.path(u"home/settings-backup.json"_s);
    await(flows->runExportSettings());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Settings exported successfully."_s);
    EXPECT_EQ(notices[0].title, u"Settings"_s);

    // Not an object: refused before anything is written.
    const QString array = _appData.path(u"home/array.json"_s);
    // Valid JSON, so parsing succeeds and it is the check of the root's type that refuses it.
    test_support::writeFile(array, "[1, 2]");
    _dialogs.openPath = array;
    await(flows->runImportSettings());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].message, u"Failed to import: Backup root must be a JSON object"_s);
    EXPECT_EQ(notices[1].kind, AppNotificationKind::error);

    // The exported file brings the language back at once, and the update state starts again.
    await(root().appLocale()->setLocale(AppLocaleOption::english, true));
    _dialogs.openPath = _dialogs.savePath;
    await(flows->runImportSettings());
    ASSERT_EQ(notices.size(), 3);
    // The number of preferences in the middle is left open; the presets are 0 because this test
    // stores none.
    EXPECT_TRUE(notices[2].message.startsWith(u"Settings applied · "_s)) << notices[2].message.toStdString();
    EXPECT_TRUE(notices[2].message.endsWith(u" preferences · 0 presets"_s)) << notices[2].message.toStdString();
    EXPECT_EQ(root().appLocale()->option(), AppLocaleOption::german);
    EXPECT_EQ(root().appUpdate()->stage(), AppUpdateStage::idle);
    EXPECT_TRUE(root().appUpdate()->currentVersion().isEmpty());
}

TEST_F(MaintenanceTest, TheLogIsExported) {
    AppLogger::warning(u"A line worth keeping"_s);
    _dialogs.savePath = _appData.path(u"home/log-copy.txt"_s);
    await(flows->runExportLogs());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Logs exported successfully."_s);
    EXPECT_EQ(notices[0].title, u"Application logs"_s);
    EXPECT_TRUE(test_support::readFile(*_dialogs.savePath).contains("A line worth keeping"));
    EXPECT_TRUE(_dialogs.suggestedName.startsWith(u"tavrane-logs-"_s));
}

TEST_F(MaintenanceTest, FoldersOpenInTheFileManagerAndThePathGoesToTheClipboard) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
    // Takes the place of the desktop's file manager on the session bus, so it must be registered
    // before the flows call.
    RecordingFileManager fileManager;
    ASSERT_TRUE(fileManager.registered());
    await(flows->runOpenConfigFolder());
    await(flows->runOpenSettingsFolder());
    await(flows->runOpenLogFolder());
    const QString settingsFile = _settingsFile.getSettingsFilePath().value();
    const QString logFile = await(AppLogger::getLogFilePath()).value();
    // The config and log folders are shown as folders, in the order called, while the settings
    // file is shown as an item within its folder.
    EXPECT_EQ(fileManager.shownFolders(),
              (QStringList{QUrl::fromLocalFile(QDir(_appData.appData()).filePath(u"KovraDownloader"_s)).toString(),
                           QUrl::fromLocalFile(QFileInfo(logFile).absolutePath()).toString()}));
    EXPECT_EQ(fileManager.shownItems(), QStringList{QUrl::fromLocalFile(settingsFile).toString()});
    EXPECT_TRUE(notices.isEmpty());

    flows->copySettingsPath();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), settingsFile);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Settings path copied to clipboard."_s);
}

TEST_F(MaintenanceTest, ResetKeepsTheDownloadFolderAndRelaunches) {
    const QString media = _appData.path(u"home/Downloads/Tavrane/Video/clip.mp4"_s);
    test_support::writeFile(media, "media");
    const QString appFolder = QDir(_appData.appData()).filePath(u"KovraDownloader"_s);
    // Without this the later check that the folder is gone could pass on a folder that never
    // existed.
    ASSERT_TRUE(QFileInfo::exists(appFolder));
    QSignalSpy started(flows.get(), &SettingsMaintenance::resetStarted);
    await(flows->runResetApp());
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(appFolder));
    EXPECT_TRUE(QFile::exists(media));
    EXPECT_TRUE(_store->keys().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(relaunchRecord()); }, 5s));
    ASSERT_TRUE(waitUntil([&] { return !_exitCodes.isEmpty(); }, 5s));
    EXPECT_TRUE(notices.isEmpty());
}

// The failed reset had removed the history with the rest: the queue stays stopped (a download
// would be written over a new, empty history) and the user is asked to restart.
TEST_F(MaintenanceTest, AResetThatFailsPartWaySaysWhatRemainsAndAsksForARestart) {
    // Nobody, not even root, can delete a file of the kernel's own file system.
    const QString locked = u"/proc/version"_s;
    _resetFiles.append(locked);
    QSignalSpy failed(flows.get(), &SettingsMaintenance::resetFailed);
    await(flows->runResetApp());

    EXPECT_EQ(failed.count(), 1);
    ASSERT_EQ(notices.size(), 1);
    // The error's text alone on the first line; what remains on a line of its own.
    const QStringList lines = notices[0].message.split(u'\n');
    // Error, leftovers and request are split by line breaks, and the count guards the three
    // indexes below.
    ASSERT_EQ(lines.size(), 3) << notices[0].message.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"Failed to reset app: Could not remove app data after 3 attempts"_s)) << lines[0];
    EXPECT_TRUE(lines[1].startsWith(u"Still on disk: "_s)) << lines[1];
    EXPECT_TRUE(lines[1].endsWith(locked)) << lines[1];
    EXPECT_EQ(lines[2], u"Restart Tavrane to finish the reset."_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);
    // A failed reset must neither start the program again nor end this one.
    EXPECT_FALSE(QFile::exists(relaunchRecord()));
    EXPECT_TRUE(_exitCodes.isEmpty());
    // A download added now waits for the next start; the log writes on.
    DownloadItem::Fields fields;
    fields.url = u"https://example.com/clip"_s;
    fields.title = u"Clip"_s;
    const DownloadItem added = await(root().downloads()->enqueueDownload(DownloadItem(fields), YtDlpSettings()));
    ASSERT_TRUE(added.id().has_value());
    // Expected to time out: the item is watched for the whole 500 ms and has to stay pending
    // throughout, so a passing run takes that long here.
    EXPECT_FALSE(waitUntil([&] { return root().downloads()->findById(added.id())->status() != DownloadStatus::pending; },
                           500ms))
        << "the queue ran over the new history";
    AppLogger::warning(u"After the failed reset"_s);
    EXPECT_TRUE(await(AppLogger::getLogContent()).contains(u"After the failed reset"_s));
}

}  // namespace
