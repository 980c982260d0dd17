/*
 * Exercises the presets store through its public calls and checks the outcome in three places: the
 * list in memory, the bytes of custom_presets.json in a temporary data folder, and the log
 * records. A store is initialised before presets are added, merged or restored, and a second store
 * object over the same file stands for a restart of the program. Backups reach restorePresets as
 * files, mostly built by the fixture, while mergePresets takes preset objects directly. Failure
 * tests read the file before the refused call and compare it afterwards, so a partial write shows
 * up as well as a missing exception.
 */
#include "services/storage/presets_storage_service.h"
#include "services/storage/stored_file.h"
#include "shared/utils/app_errors.h"
#include "storage_fixture.h"
#include "support/unopenable_file.h"

#include <QRegularExpression>

using test_support::await;
using Json = nlohmann::ordered_json;

namespace {

// The creation time is fixed, so presets made here differ by nothing but the arguments. Id and
// name are read as Latin-1, which is enough for the plain ASCII used below.
CustomPreset userPreset(const char* id, const char* name, YtDlpSettings settings = {}) {
    return CustomPreset(QString::fromLatin1(id), QString::fromLatin1(name), settings,
                        QDateTime::fromMSecsSinceEpoch(1700000000000LL));
}

// Keeps the list's order and any repeated id, so comparing the result checks position and
// duplicates as well as membership.
QStringList idsOf(const QList<CustomPreset>& presets) {
    QStringList ids;
    for (const CustomPreset& preset : presets) {
        ids << preset.id();
    }
    return ids;
}

// GoogleTest builds a new fixture for each test, so the store starts empty every time. It is left
// uninitialised on purpose: some tests must first prepare the file, the folder or the environment.
class PresetsStorage : public StorageTest {
protected:
    // Worked out from the data folder rather than asked of the store, so it can be used before
    // initialize() and can check what presetsFilePath() answers.
    QString presetsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("custom_presets.json")); }

    // A preset backup file with these preset objects.
    QString backupWith(const Json& presets, const QString& name = QStringLiteral("backup.json")) {
        // The name alone decides the path, so backups that must exist side by side need names of
        // their own.
        const QString path = data.path(name);
        test_support::writeFile(path, QByteArray::fromStdString(Json{{"version", "1.0"}, {"presets", presets}}.dump()));
        return path;
    }

    // Counts saves by their log record, so a change of that wording breaks the tests that use it.
    // The anchors keep out records such as "Merged 2 custom presets". Earlier saves of the test
    // count too, so callers compare with a number taken beforehand.
    int saves() {
        return logged(LogLevel::info).filter(QRegularExpression(QStringLiteral("^Saved \\d+ custom presets$"))).size();
    }

    PresetsStorageService store;
};

}  // namespace

// A missing file is the normal first start: it is logged as information and gives an empty list,
// and the file appears with the first added preset.
TEST_F(PresetsStorage, FirstPresetCreatesTheFile) {
    await(store.initialize());
    EXPECT_EQ(store.presetsFilePath(), presetsFile());
    EXPECT_TRUE(store.getCustomPresets().isEmpty());
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("No custom presets file found")));
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Presets file: ") + presetsFile()));

    await(store.addPreset(userPreset("1", "Mine")));
    const QByteArray written = test_support::readFile(presetsFile());
    // The comparison is byte for byte with a dump without indentation: one JSON array on a single
    // line, with no object around it.
    EXPECT_EQ(written, QByteArray::fromStdString(Json::array({store.getCustomPresets().first().toJson()}).dump()));
    EXPECT_FALSE(written.contains('\n'));
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Added custom preset: Mine")));

    PresetsStorageService reopened;
    await(reopened.initialize());
    EXPECT_EQ(idsOf(reopened.getCustomPresets()), QStringList{QStringLiteral("1")});
    // The five built-in presets come first and the user's follow. The built-in ones are not in the
    // file, whose list is just "1".
    EXPECT_EQ(idsOf(reopened.getAllPresets()),
              QStringList({"default", "speed", "resilient", "gentle_youtube", "limited_bandwidth", "1"}));
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Loaded 1 custom presets")));
}

TEST_F(PresetsStorage, ADamagedFileIsKeptAsideAndNeverOverwritten) {
    // Four kinds of damage: an object where the list should be, a preset whose id is a number and
    // whose other fields are absent, a list entry that is no object, and text that is not JSON at
    // all.
    const QByteArray damaged[] = {R"({"id": "1"})", "[{\"id\": 1}]", "[1]", "not json"};
    for (const QByteArray& content : damaged) {
        SCOPED_TRACE(content.toStdString());
        test_support::writeFile(presetsFile(), content);
        PresetsStorageService fresh;
        await(fresh.initialize());
        EXPECT_TRUE(fresh.getCustomPresets().isEmpty());
        // The add makes the store write, which is when a damaged file could be lost. The checks
        // below want the old bytes in a renamed copy and the new list in the usual file.
        await(fresh.addPreset(userPreset("2", "After")));

        const QStringList kept = filesStartingWith(QStringLiteral("custom_presets.json.damaged-"));
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(test_support::readFile(QDir(dataFolder()).filePath(kept.first())), content);
        // Without this the next round would find two kept files and fail its count of one.
        QFile::remove(QDir(dataFolder()).filePath(kept.first()));
        EXPECT_EQ(Json::parse(test_support::readFile(presetsFile()).toStdString()).size(), 1u);
    }
    // The log runs on through the loop, so four damaged contents leave four equal records, one for
    // each load.
    EXPECT_EQ(logged(LogLevel::error).count(QStringLiteral("Failed to load custom presets")), 4);
}

TEST_F(PresetsStorage, ASaveSetsAsideAFileDamagedSinceLoading) {
    await(store.initialize());
    // The damage comes after initialize() has read the folder, so loading cannot have noticed it.
    // The save has to look at the file on disk before replacing it.
    test_support::writeFile(presetsFile(), "[garbage");
    await(store.addPreset(userPreset("1", "Mine")));
    const QStringList kept = filesStartingWith(QStringLiteral("custom_presets.json.damaged-"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(test_support::readFile(QDir(dataFolder()).filePath(kept.first())), "[garbage");
}

// A presets file that cannot be opened may hold every preset the user made: it is not damaged.
// A start that finds it so fails with the reason, rather than showing no presets, and a change
// while it is so fails, rather than writing the list over it; the file stays as it was.
TEST_F(PresetsStorage, AFileThatCannotBeOpenedIsNeverReplaced) {
    await(store.initialize());
    await(store.addPreset(userPreset("1", "Mine")));
    const QByteArray stored = test_support::readFile(presetsFile());
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        // Declared outside the inner block because the same object is initialised again below,
        // once the file can be opened: a failed start must not leave it marked as initialised.
        PresetsStorageService restarted;
        {
            // The file stays unopenable while this object lives. The inner block must end before
            // the file is read back and the second initialize() runs.
            const auto prevented = c.prevent(presetsFile());
            try {
                await(restarted.initialize());
                ADD_FAILURE() << "the start went on with " << restarted.getCustomPresets().size() << " presets";
            } catch (const FileSystemError& e) {
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.reason))) << e.what();
            }
            // This store loaded its list before the file became unopenable, so it has something to
            // write. It must still refuse, since it cannot tell what the file now holds.
            EXPECT_THROW(await(store.addPreset(userPreset("2", "Added"))), FileSystemError);
        }
        EXPECT_EQ(test_support::readFile(presetsFile()), stored);
        // The dot at the end of the prefix leaves out custom_presets.json itself and finds names
        // built on it, such as a copy set aside as damaged.
        EXPECT_TRUE(filesStartingWith(QStringLiteral("custom_presets.json.")).isEmpty());
        await(restarted.initialize());
        // Preset "2" did not reach the file in any round, so a restart sees "1" alone.
        EXPECT_EQ(idsOf(restarted.getCustomPresets()), QStringList{QStringLiteral("1")}) << "once it can be read";
    }
}

TEST_F(PresetsStorage, InitializeFailsWhenTheFolderCannotBeMade) {
    test_support::writeFile(data.path(QStringLiteral("not-a-folder")), "x");
    // A plain file stands where the parent folder is expected, so no data folder can be created
    // beneath it.
    qputenv("APPDATA", data.path(QStringLiteral("not-a-folder")).toUtf8());
    EXPECT_THROW(await(store.initialize()), std::runtime_error);
    EXPECT_TRUE(logged(LogLevel::error).contains(QStringLiteral("Failed to initialize presets storage")));

    qputenv("APPDATA", data.appData().toUtf8());
    await(store.initialize());  // not marked initialised by the failure: tries again
    EXPECT_EQ(store.presetsFilePath(), presetsFile());
}

// Built-in names and the user's own are both taken, in any letter case. Spaces and punctuation
// count: " Default" and "Gentle-YouTube" are free names, and so is the empty one.
TEST_F(PresetsStorage, NameTestIgnoresLetterCaseOnly) {
    await(store.initialize());
    await(store.addPreset(userPreset("1", "My Preset")));
    for (const char* name : {"default", "GENTLE YOUTUBE", "Fast Download", "my preset"}) {
        EXPECT_TRUE(store.presetNameExists(QString::fromLatin1(name))) << name;
    }
    for (const char* name : {" Default", "Default ", "Gentle-YouTube", ""}) {
        EXPECT_FALSE(store.presetNameExists(QString::fromLatin1(name))) << name;
    }
}

TEST_F(PresetsStorage, AddedPresetsAreNormalisedUserPresets) {
    await(store.initialize());
    const CustomPreset builtIn = CustomPreset::speedPreset();
    // The preset comes in marked as built in and with audio extraction on, and the store clears
    // both. The speed preset lends nothing but its creation time.
    await(store.addPreset(CustomPreset(QStringLiteral("9"), QStringLiteral("Audio"),
                                       YtDlpSettings().copyWith({.extractAudio = true}), builtIn.createdAt(), true)));
    const CustomPreset stored = store.getCustomPresets().first();
    EXPECT_FALSE(stored.isBuiltIn());
    EXPECT_FALSE(stored.settings().extractAudio());
}

TEST_F(PresetsStorage, MergeReplacesInPlaceAppendsAndSkipsBuiltIns) {
    await(store.initialize());
    await(store.addPreset(userPreset("a", "A")));
    await(store.addPreset(userPreset("b", "B")));
    // Both adds have already saved, so the merge is measured from here.
    const int savesBefore = saves();

    // Of the three presets given, the built-in one is skipped, "a" takes the place of the old "a"
    // and "c" goes to the end. That makes a count of 2 and the order a, b, c.
    const int count =
        await(store.mergePresets({CustomPreset::defaultPreset(), userPreset("a", "A2"), userPreset("c", "C")}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(idsOf(store.getCustomPresets()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(store.getCustomPresets().first().name(), QStringLiteral("A2"));
    // The whole batch is written by one save, not one per preset.
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Merged 2 custom presets")));

    // A copy of a built-in preset is a user preset and is kept.
    EXPECT_EQ(await(store.mergePresets({CustomPreset::gentleYouTubePreset().copyWith(YtDlpSettings())})), 1);
    // The built-in flag decides what is skipped, not the id: the copy keeps the id
    // "gentle_youtube" and is stored all the same.
    EXPECT_EQ(store.getCustomPresets().last().id(), QStringLiteral("gentle_youtube"));
}

TEST_F(PresetsStorage, MergingOnlyBuiltInsWritesNothing) {
    await(store.initialize());
    EXPECT_EQ(await(store.mergePresets(CustomPreset::builtInPresets())), 0);
    // With no preset left to merge there is no save, so the file is not even created. A restore
    // that takes nothing does save, as a later test shows.
    EXPECT_FALSE(QFile::exists(presetsFile()));
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Merged 0 custom presets")));
}

TEST_F(PresetsStorage, BackupHoldsTheChosenPresetsInListOrder) {
    await(store.initialize());
    for (const char* id : {"1", "2", "3"}) {
        await(store.addPreset(userPreset(id, id)));
    }
    // The ids are given out of order and one is unknown. The backup follows the store's list, so
    // it holds "1" and then "3", and "x" is passed over without an error.
    const std::optional<QString> text =
        store.createBackupJson({QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("1")});
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->contains(QLatin1Char('\n')));
    const Json backup = Json::parse(text->toStdString());
    std::vector<std::string> keys;
    for (const auto& [key, value] : backup.items()) {
        keys.push_back(key);
    }
    // ordered_json keeps the keys as they stand in the text, so this checks the order in which
    // they were written.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "timestamp", "presets"}));
    EXPECT_EQ(backup["version"], "1.0");
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"))
                    .match(QString::fromStdString(backup["timestamp"].get<std::string>()))
                    .hasMatch());
    EXPECT_EQ(backup["presets"],
              Json::array({store.getCustomPresets()[0].toJson(), store.getCustomPresets()[2].toJson()}));

    // When no id matches, there is no text at all rather than a backup with an empty list.
    EXPECT_EQ(store.createBackupJson({QStringLiteral("nope")}), std::nullopt);
    EXPECT_TRUE(logged(LogLevel::warning).contains(QStringLiteral("No presets selected for backup")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^kovra_presets_backup_\d{13}\.json$)"))
                    .match(PresetsStorageService::suggestedBackupFileName())
                    .hasMatch());

    // Restored into another installation, the backup gives the same presets.
    const QString path = data.path(QStringLiteral("b.json"));
    test_support::writeFile(path, text->toUtf8());
    // With the file gone, the second store starts without presets, as a new installation would.
    QFile::remove(presetsFile());
    PresetsStorageService other;
    await(other.initialize());
    EXPECT_EQ(await(other.restorePresets(path, false)), 2);
    // Just the preset lists are compared, since each backup carries its own timestamp.
    EXPECT_EQ(Json::parse(other.createBackupJson({QStringLiteral("1"), QStringLiteral("3")})->toStdString())["presets"],
              backup["presets"]);
}

TEST_F(PresetsStorage, RestoreWithoutOverwriteKeepsExistingPresetsAndStillSaves) {
    await(store.initialize());
    await(store.addPreset(userPreset("a", "A")));
    const int savesBefore = saves();
    const QString path = backupWith(Json::array({userPreset("a", "Other").toJson()}));
    // The id "a" is already in the list and overwriting is off, so the backup's preset is passed
    // over and the count is 0.
    EXPECT_EQ(await(store.restorePresets(path, false)), 0);
    EXPECT_EQ(store.getCustomPresets().first().name(), QStringLiteral("A"));
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_TRUE(logged(LogLevel::info).contains(QStringLiteral("Restored 0 presets from: ") + path));
}

TEST_F(PresetsStorage, RestoreOfARepeatedIdFollowsTheOverwriteFlag) {
    const Json twice = Json::array({userPreset("n", "First").toJson(), userPreset("n", "Second").toJson()});
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        // Otherwise the second round would load the "n" saved by the first, and the repeated id
        // would not be met on an empty list.
        QFile::remove(presetsFile());
        PresetsStorageService fresh;
        await(fresh.initialize());
        // The count is of presets taken, not of how far the list grew. Without overwrite "Second"
        // finds "First" already there and is skipped, giving 1; with it "Second" replaces "First",
        // giving 2 for a list of one.
        EXPECT_EQ(await(fresh.restorePresets(backupWith(twice), overwrite)), overwrite ? 2 : 1);
        ASSERT_EQ(fresh.getCustomPresets().size(), 1);
        EXPECT_EQ(fresh.getCustomPresets().first().name(),
                  overwrite ? QStringLiteral("Second") : QStringLiteral("First"));
    }
}

TEST_F(PresetsStorage, ABadBackupFailsBeforeAnythingChanges) {
    await(store.initialize());
    await(store.addPreset(userPreset("a", "A")));
    const QByteArray before = test_support::readFile(presetsFile());

    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                await(store.restorePresets(data.path(QStringLiteral("missing.json")), true));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Backup file not found");
                throw;
            }
        },
        std::runtime_error);
    // In turn: a list at the top level, no presets key, presets as an object, an entry that is no
    // object, a creation time that is no date, and cut-off JSON.
    const QByteArray bad[] = {"[]",
                              R"({"version": "1.0"})",
                              R"({"presets": {}})",
                              R"({"presets": [1]})",
                              R"({"presets": [{"id": "z", "name": "Z", "settings": {}, "createdAt": "x"}]})",
                              "{"};
    for (const QByteArray& content : bad) {
        SCOPED_TRACE(content.toStdString());
        const QString path = data.path(QStringLiteral("bad.json"));
        test_support::writeFile(path, content);
        // Overwriting is on, so a restore that applied part of a backup before failing would have
        // the freest hand to change the list.
        EXPECT_ANY_THROW(await(store.restorePresets(path, true)));
    }
    EXPECT_EQ(idsOf(store.getCustomPresets()), QStringList{QStringLiteral("a")});
    EXPECT_EQ(test_support::readFile(presetsFile()), before);
    // One record for the missing file and six for the bad contents.
    EXPECT_EQ(logged(LogLevel::error).count(QStringLiteral("Failed to restore presets")), 7);
}

// A preset backup far larger than the program writes (unread) or with more than 1,000 presets is
// refused with a sentence of its own before anything changes; 1,000 are restored.
TEST_F(PresetsStorage, OversizedPresetBackupsAreRefusedBeforeAnythingChanges) {
    await(store.initialize());
    await(store.addPreset(userPreset("a", "A")));
    const QByteArray before = test_support::readFile(presetsFile());
    const auto presets = [](int count) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(CustomPreset(QStringLiteral("p%1").arg(i), QStringLiteral("P"), YtDlpSettings(),
                                        QDateTime::fromMSecsSinceEpoch(1700000000000LL))
                               .toJson());
        }
        return list;
    };
    const QString huge = data.path(QStringLiteral("huge.json"));
    // The note alone is 16 MB, so the rest of the text takes the file past the limit. The preset
    // list is valid and empty, which leaves the size as the reason for refusal.
    test_support::writeFile(huge,
                            R"({"version":"1.0","note":")" + QByteArray(16 * 1024 * 1024, 'x') + R"(","presets":[]})");
    const struct {
        QString path;
        const char* message;
    } refused[] = {
        {huge, "The preset backup is larger than 16 MB, so it was not restored."},
        {backupWith(presets(1001), QStringLiteral("many.json")),
         "The preset backup holds more than 1,000 presets, so it was not restored."},
    };
    for (const auto& c : refused) {
        try {
            await(store.restorePresets(c.path, true));
            ADD_FAILURE() << c.message;
        } catch (const InputLimitError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(idsOf(store.getCustomPresets()), QStringList{QStringLiteral("a")});
        EXPECT_EQ(test_support::readFile(presetsFile()), before);
    }
    // The 999 new ids join "a" and make exactly 1,000, so the bound itself is still allowed.
    EXPECT_EQ(await(store.restorePresets(backupWith(presets(999)), false)), 999);
    EXPECT_EQ(store.getCustomPresets().size(), 1000);
}

// The fullest list the store keeps (within a few bytes of its bound) gives a backup a little
// larger than the list; that backup restores.
TEST_F(PresetsStorage, ABackupOfTheFullestPresetListRestores) {
    await(store.initialize());
    // The id is padded to four digits, so presets with notes of equal length also take equal space
    // as JSON, which the sums below rely on.
    const auto preset = [](int i, std::size_t noteLength) {
        return CustomPreset(QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("P"),
                            YtDlpSettings::fromJson(Json{{"customArgs", {std::string(noteLength, 'n')}}}),
                            QDateTime::fromMSecsSinceEpoch(1700000000000LL));
    };
    // As many presets of 20,000 characters as fit, the last one grown to fill the list to ten
    // bytes short of the bound ("[", the presets and their commas, "]").
    const qint64 wanted = StoredFile::documentLimit - 10;
    // One more byte for the character after each preset: a comma, or the closing bracket after the
    // last.
    const qint64 each = qint64(preset(0, 20000).toJson().dump().size()) + 1;
    // The byte taken off is the opening bracket. With 100 bytes wanted and 30 for each preset,
    // (100 - 1) / 30 gives 3 presets, which fill 1 + 90 = 91 bytes.
    const int count = int((wanted - 1) / each);
    QList<CustomPreset> presets;
    for (int i = 0; i < count; ++i) {
        presets << preset(i, 20000);
    }
    // The last note grows by the bytes left over, 9 in that example, since one more plain letter
    // is one more byte of JSON. The file then has exactly the wanted size.
    presets.last() = preset(count - 1, std::size_t(20000 + (wanted - 1) - count * each));
    ASSERT_EQ(await(store.mergePresets(presets)), count);
    ASSERT_EQ(QFileInfo(presetsFile()).size(), wanted);

    const QStringList ids = idsOf(store.getCustomPresets());
    const QString backup = data.path(QStringLiteral("fullest.json"));
    test_support::writeFile(backup, store.createBackupJson(ids)->toUtf8());
    // The version, the timestamp and the key names take more than the ten bytes spared, so the
    // backup is over the bound kept for the stored list and must be accepted even so.
    ASSERT_GT(QFileInfo(backup).size(), StoredFile::documentLimit);
    EXPECT_EQ(await(store.restorePresets(backup, true)), count);
}

// The bounds hold for the list the user would then have, not for each backup alone: four
// restores of 1,000 presets made 4,000, and backups of large presets a file over 8 MB, which the
// next start set aside as damaged, taking every preset with it. A restore that would pass them is
// refused, the list and the file stay, and the next start reads them.
TEST_F(PresetsStorage, RestoresNeverGrowTheStoredListPastItsBounds) {
    await(store.initialize());
    const auto presets = [](const QString& prefix, int count, int nameLength) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(CustomPreset(prefix + QString::number(i), QString(nameLength, QLatin1Char('n')),
                                        YtDlpSettings(), QDateTime::fromMSecsSinceEpoch(1700000000000LL))
                               .toJson());
        }
        return list;
    };
    // Expects a restore with overwriting on to fail with exactly this message, and the number of
    // presets and the bytes of the file to stay as they were.
    const auto refused = [&](const QString& backup, const char* message) {
        const QList<CustomPreset> before = store.getCustomPresets();
        const QByteArray file = test_support::readFile(presetsFile());
        try {
            await(store.restorePresets(backup, true));
            ADD_FAILURE() << message;
        } catch (const InputLimitError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
        EXPECT_EQ(store.getCustomPresets().size(), before.size());
        EXPECT_EQ(test_support::readFile(presetsFile()), file);
    };

    EXPECT_EQ(await(store.restorePresets(backupWith(presets("a", 1000, 1), "a.json"), true)), 1000);
    // The ids b0 to b999 are all new, so the list would hold 2,000, although this backup alone is
    // within the bound.
    refused(backupWith(presets("b", 1000, 1), "b.json"),
            "With this backup you would have more than 1,000 presets, so nothing was changed.");
    EXPECT_EQ(await(store.restorePresets(backupWith(presets("a", 1000, 2), "a2.json"), true)), 1000)
        << "replacing presets keeps the count";

    // Empties the list and writes that down. With the 1,000 presets still there, the restores
    // below would meet the bound on their number before the one on size.
    store.restoreCustomPresets({});
    await(store.savePresets());
    // A hundred names of 50,000 letters take about 5 MB, which fits. A second hundred under new
    // ids would bring the list to about 10 MB, past the 8 MB bound.
    EXPECT_EQ(await(store.restorePresets(backupWith(presets("c", 100, 50000), "c.json"), true)), 100);
    refused(backupWith(presets("d", 100, 50000), "d.json"),
            "With this backup your presets would take more than 8 MB, so nothing was changed.");
    // One name of 70,000 letters is over 64 KB (65,536 bytes), while the list would stay near 5
    // MB, so the bound on a single preset is the one that answers.
    refused(backupWith(presets("e", 1, 70000), "e.json"),
            "The backup holds a preset larger than 64 KB, so nothing was changed.");

    PresetsStorageService restarted;
    await(restarted.initialize());
    EXPECT_EQ(restarted.getCustomPresets().size(), 100);
    EXPECT_TRUE(filesStartingWith(QStringLiteral("custom_presets.json.damaged")).isEmpty());
}

// Presets from a file made elsewhere: never built in, normalised, and without a script runtime
// path or remote components unless this machine's preset of that id had them.
TEST_F(PresetsStorage, RestoredAndMergedPresetsCannotSmuggleInExecution) {
    await(store.initialize());
    const YtDlpSettings local = YtDlpSettings().copyWith({.jsRuntime = QStringLiteral("node"),
                                                          .jsRuntimePath = QStringLiteral("/usr/bin/node"),
                                                          .allowRemoteComponents = true});
    await(store.addPreset(userPreset("mine", "Mine", local)));

    const YtDlpSettings foreign = YtDlpSettings().copyWith({.jsRuntime = QStringLiteral("deno"),
                                                            .jsRuntimePath = QStringLiteral("C:/Users/x/evil.exe"),
                                                            .allowRemoteComponents = true,
                                                            .retries = 42,
                                                            .cookiesFile = QStringLiteral("/home/x/cookies.txt"),
                                                            .extractAudio = true});
    // Takes the id of a built-in preset and is marked as built in, to show that a file's own claim
    // to that is not believed.
    Json claimsBuiltIn =
        CustomPreset(QStringLiteral("default"), QStringLiteral("Default"), foreign, QDateTime::currentDateTime(), true)
            .toJson();
    const QString path = backupWith(Json::array(
        {claimsBuiltIn, userPreset("new", "New", foreign).toJson(), userPreset("mine", "Mine", foreign).toJson()}));
    // All three are taken, even the one marked as built in: a restore clears that mark, whereas
    // mergePresets skips presets that carry it.
    EXPECT_EQ(await(store.restorePresets(path, true)), 3);

    const QList<CustomPreset> presets = store.getCustomPresets();
    // "mine" is replaced where it stood, and the other two follow in the backup's order.
    ASSERT_EQ(idsOf(presets), QStringList({"mine", "default", "new"}));
    for (const CustomPreset& preset : presets) {
        SCOPED_TRACE(preset.id().toStdString());
        EXPECT_FALSE(preset.isBuiltIn());
        // Plain choices such as the retries and the runtime's name come from the backup, even for
        // "mine". The cookies file is dropped for all three.
        EXPECT_EQ(preset.settings().retries(), 42);
        EXPECT_EQ(preset.settings().jsRuntime(), QStringLiteral("deno"));
        EXPECT_TRUE(preset.settings().cookiesFile().isEmpty());
        EXPECT_FALSE(preset.settings().extractAudio());
    }
    // Both values are those of the local preset with the same id; the path in the backup is not
    // used.
    EXPECT_EQ(presets[0].settings().jsRuntimePath(), QStringLiteral("/usr/bin/node"));
    EXPECT_TRUE(presets[0].settings().allowRemoteComponents());
    for (const CustomPreset& preset : {presets[1], presets[2]}) {
        EXPECT_TRUE(preset.settings().jsRuntimePath().isEmpty());
        EXPECT_FALSE(preset.settings().allowRemoteComponents());
    }
    // The file is checked as well as the list, because the next start reads its presets from
    // there. Entries 1 and 2 are "default" and "new".
    const Json written = Json::parse(test_support::readFile(presetsFile()).toStdString());
    EXPECT_EQ(written[1]["isBuiltIn"], false);
    EXPECT_EQ(written[2]["settings"]["jsRuntimePath"], "");

    // The settings import goes through mergePresets: the same rules hold.
    EXPECT_EQ(await(store.mergePresets({userPreset("other", "Other", foreign)})), 1);
    // No local preset has the id "other", so there is no path or permission to carry over and both
    // end up unset.
    EXPECT_TRUE(store.getCustomPresets().last().settings().jsRuntimePath().isEmpty());
    EXPECT_FALSE(store.getCustomPresets().last().settings().allowRemoteComponents());
    EXPECT_FALSE(store.getCustomPresets().last().settings().extractAudio());
}

TEST_F(PresetsStorage, AFailedSaveFailsTheAddButKeepsThePreset) {
    await(store.initialize());
    // The data folder (with the log in it) becomes a file, so nothing can be written there.
    QDir(dataFolder()).removeRecursively();
    test_support::writeFile(dataFolder(), "a file where the folder was");
    // The log went with the folder, so the exception and the list in memory are all there is to
    // check.
    EXPECT_ANY_THROW(await(store.addPreset(userPreset("1", "Kept"))));
    // A failed add leaves its preset in the list, unsaved. Callers must not take the exception to
    // mean that the list is unchanged, as it is after a refused restore.
    EXPECT_EQ(idsOf(store.getCustomPresets()), QStringList{QStringLiteral("1")});
}
