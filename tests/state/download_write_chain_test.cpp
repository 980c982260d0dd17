#include "state/download_write_chain.h"

#include "services/database/database_service.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::chrono_literals;
using test_support::await;

DownloadItem at(const DownloadItem& item, double progress) {
    DownloadItem::Changes changes;
    changes.progress = progress;
    return item.copyWith(changes);
}

class DownloadWriteChainTest : public ::testing::Test {
protected:
    void SetUp() override { await(DatabaseService::initialize()); }
    void TearDown() override {
        // A test that stopped short gives the data folder back to the tests after it.
        showDataFolder();
        await(database.close());
    }

    // A download stored in the database, with its id.
    DownloadItem storedItem() {
        DownloadItem::Fields fields;
        fields.url = QStringLiteral("https://example.com/v");
        fields.title = QStringLiteral("clip");
        fields.id = await(database.insertDownload(DownloadItem(fields)));
        return DownloadItem(fields);
    }
    // With no data folder to open it in, every use of the database fails until it is shown again.
    void hideDataFolder() {
        for (const char* name : {"APPDATA", "XDG_DATA_HOME", "HOME"}) {
            _hiddenFolders[name] = qgetenv(name);
            qunsetenv(name);
        }
    }
    void showDataFolder() {
        for (const auto& [name, value] : _hiddenFolders) {
            qputenv(name, value);
        }
        _hiddenFolders.clear();
    }

    double storedProgress(qint64 id) {
        for (const DownloadItem& item : await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item.progress();
            }
        }
        return -1;
    }

    TempAppData appData;
    std::map<const char*, QByteArray> _hiddenFolders;
    DatabaseService database{0ms};
    QList<DownloadItem> shown;
    DownloadWriteChain chain{database, [this](const DownloadItem& item) { shown << item; },
                             [this](qint64 id) -> std::optional<DownloadItem> {
                                 for (auto item = shown.crbegin(); item != shown.crend(); ++item) {
                                     if (item->id() == id) {
                                         return *item;
                                     }
                                 }
                                 return std::nullopt;
                             }};
};

// While the database cannot be opened, the awaited write fails to its writer, which does not put
// its item in the list; the write nobody waits for fails only into the log. Neither leaves the
// chain busy, and the writes chained once the database is back land in their order.
TEST_F(DownloadWriteChainTest, AFailedWriteGoesToItsWriterAndTheChainGoesOn) {
    const DownloadItem item = storedItem();
    const qint64 id = *item.id();
    await(database.close());

    hideDataFolder();
    chain.chain(at(item, 10), false);
    EXPECT_THROW(await(chain.write(at(item, 20))), std::exception);
    await(chain.waitUntilIdle(), 5s);
    EXPECT_TRUE(shown.isEmpty()) << "an item whose write failed was put in the list";

    showDataFolder();
    chain.chain(at(item, 30), false);
    await(chain.write(at(item, 40)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().progress(), 40);
    await(chain.waitUntilIdle(), 5s);
    EXPECT_EQ(storedProgress(id), 40);
}

// A record the database refused is written again on its own once the database takes writes, with
// no later write to carry it: the file comes to hold what the list shows.
TEST_F(DownloadWriteChainTest, ARefusedRecordLandsOnItsOwnOnceTheDatabaseTakesWritesAgain) {
    const DownloadItem item = storedItem();
    const qint64 id = *item.id();
    await(database.close());

    hideDataFolder();
    shown << at(item, 50);  // the list shows it at once
    chain.chain(at(item, 50), false);
    await(chain.waitUntilIdle(), 5s);
    showDataFolder();
    EXPECT_TRUE(test_support::waitUntil([&] { return storedProgress(id) == 50; }, 10s))
        << "the refused record never reached the file";
}

}  // namespace
