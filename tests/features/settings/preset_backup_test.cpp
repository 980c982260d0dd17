// The preset backup on real files: the custom presets offered and the chosen ones saved through
// the save dialog, a backup restored through the open dialog keeping or replacing presets, and
// the failures and dismissals on the way.

#include "settings_fixture.h"

#include "features/settings/preset_backup.h"
#include "flow_notices.h"
#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using test_support::await;

namespace {

// Plays the user's part for the flows: the file dialogs answer from `_dialogs`, and the questions
// are answered by the connections that answerWith() makes.
class PresetBackupTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        startFlows();
    }
    void TearDown() override {
        // The flows use services of the composition, so they go before the base ends it.
        flows.reset();
        SettingsFixture::TearDown();
    }

    // Fresh flows whose banners land in `notices`.
    void startFlows() {
        // Replacing the flows also ends the connections made by answerWith(), as the old object
        // was both their sender and their context. Without this a second answerWith() would leave
        // two answers to one question. The banners in `notices` stay and go on counting.
        flows = makePresetBackup();
        collectNotices(flows.get(), notices);
    }

    // The id of a preset is its name in lower case, so "Podcasts" is chosen later as "podcasts".
    // Each add is awaited before the next, which keeps the presets in the order given.
    void addPresets(const QStringList& names) {
        for (const QString& name : names) {
            await(
                _presets.addPreset(CustomPreset(name.toLower(), name, YtDlpSettings(), QDateTime::currentDateTime())));
        }
    }

    // Answers every question of the flows with `answer`, after the request has returned.
    void answerWith(QVariant answer) {
        QObject::connect(
            flows.get(), &PresetBackup::presetSelectionRequested, flows.get(),
            [this, answer](const QVariantList& offered) {
                // Keeps what was offered, so that a test can check the list as well as the
                // outcome.
                offeredPresets = offered;
                flows->answer(answer);
            },
            Qt::QueuedConnection);
        QObject::connect(
            flows.get(), &PresetBackup::restoreQuestionRequested, flows.get(),
            [this, answer] {
                // Counts across fresh flows, since startFlows() does not set it back to zero.
                ++restoreQuestions;
                flows->answer(answer);
            },
            Qt::QueuedConnection);
    }

    std::unique_ptr<PresetBackup> flows;
    QList<FlowNotice> notices;
    QVariantList offeredPresets;
    int restoreQuestions = 0;
};

TEST_F(PresetBackupTest, PresetBackupOffersThePresetsAndSavesTheChosenOnes) {
    // No answer is connected yet, so with no presets the flow has to finish without asking; the
    // empty dialog title shows that no file was asked for either.
    await(flows->runBackupPresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"There are no custom presets to back up."_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::warning);
    EXPECT_TRUE(_dialogs.title.isEmpty());

    addPresets({u"Podcasts"_s, u"Lectures"_s, u"Music"_s});
    // Two of the three presets are chosen, in another order than they were added. The saved file
    // must hold 2 entries although 3 were offered.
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

TEST_F(PresetBackupTest, AFailedSaveIsAFailureAndACancelledOneSaysNothing) {
    addPresets({u"Podcasts"_s});
    answerWith(QStringList{u"podcasts"_s});
    // The folder does not exist, so the dialog's choice is accepted and the failure comes from
    // writing the file.
    _dialogs.savePath = _appData.path(u"no/such/folder/backup.json"_s);
    await(flows->runBackupPresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Failed to back up presets: cannot write the chosen file"_s);
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);

    // An empty path stands for a save dialog that was cancelled. The earlier answer is still
    // connected, so the flow gets past the question, and the count of banners stays at 1.
    _dialogs.savePath.reset();
    await(flows->runBackupPresets());
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(PresetBackupTest, RestoreKeepsOrReplacesAndADismissedQuestionReadsNothing) {
    addPresets({u"Podcasts"_s, u"Music"_s});
    const QString backup = _appData.path(u"home/presets.json"_s);
    // The backup holds the same two presets that are already stored, so every entry meets an
    // existing one and the answer alone decides the count.
    test_support::writeFile(backup, _presets.createBackupJson({u"podcasts"_s, u"music"_s})->toUtf8());
    _dialogs.openPath = backup;

    // False keeps the presets that exist: both entries are passed over and 0 are restored, which
    // still counts as a success.
    answerWith(false);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].message, u"Restored 0 presets successfully."_s);
    EXPECT_EQ(notices[0].title, u"Preset restore"_s);
    EXPECT_EQ(_dialogs.title, u"Select Preset Backup"_s);

    startFlows();
    // True replaces them, so the same file now gives 2.
    answerWith(true);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1].message, u"Restored 2 presets successfully."_s);

    // Dismissed: the file is not read, so even a missing one raises nothing.
    startFlows();
    // An invalid QVariant is the dismissal, distinct from false, which would go on with the
    // restore.
    answerWith(QVariant());
    _dialogs.openPath = _appData.path(u"home/missing.json"_s);
    await(flows->runRestorePresets());
    // One question for each of the three runs, the dismissed one included.
    EXPECT_EQ(restoreQuestions, 3);
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(PresetBackupTest, ARestoreOfAFileThatIsNoBackupFails) {
    // With the question answered the flow goes on to read the missing file, which raises an error
    // here where the dismissed run stayed silent.
    answerWith(true);
    _dialogs.openPath = _appData.path(u"home/missing.json"_s);
    await(flows->runRestorePresets());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].message.startsWith(u"Failed to restore presets: "_s)) << notices[0].message.toStdString();
    EXPECT_EQ(notices[0].kind, AppNotificationKind::error);
}

}  // namespace
