#include "state/download_write_chain.h"

#include "services/database/database_service.h"
#include "support/await.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <array>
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
    void TearDown() override { await(database.close()); }

    double storedProgress(qint64 id) {
        for (const DownloadItem& item : await(database.getAllDownloads())) {
            if (item.id() == id) {
                return item.progress();
            }
        }
        return -1;
    }

    TempAppData appData;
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
    DownloadItem::Fields fields;
    fields.url = QStringLiteral("https://example.com/v");
    fields.title = QStringLiteral("clip");
    const qint64 id = await(database.insertDownload(DownloadItem(fields)));
    fields.id = id;
    const DownloadItem item(fields);
    await(database.close());

    // With no data folder to open it in, every use of the database fails.
    const std::array<const char*, 3> folderVariables{"APPDATA", "XDG_DATA_HOME", "HOME"};
    std::map<const char*, QByteArray> folders;
    for (const char* name : folderVariables) {
        folders[name] = qgetenv(name);
        qunsetenv(name);
    }
    chain.chain(at(item, 10), false);
    EXPECT_THROW(await(chain.write(at(item, 20))), std::exception);
    await(chain.waitUntilIdle(), 5s);
    EXPECT_TRUE(shown.isEmpty()) << "an item whose write failed was put in the list";

    for (const auto& [name, value] : folders) {
        qputenv(name, value);
    }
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
    DownloadItem::Fields fields;
    fields.url = QStringLiteral("https://example.com/v");
    fields.title = QStringLiteral("clip");
    const qint64 id = await(database.insertDownload(DownloadItem(fields)));
    fields.id = id;
    const DownloadItem item(fields);
    await(database.close());

    const std::array<const char*, 3> folderVariables{"APPDATA", "XDG_DATA_HOME", "HOME"};
    std::map<const char*, QByteArray> folders;
    for (const char* name : folderVariables) {
        folders[name] = qgetenv(name);
        qunsetenv(name);
    }
    shown << at(item, 50);  // the list shows it at once
    chain.chain(at(item, 50), false);
    await(chain.waitUntilIdle(), 5s);
    for (const auto& [name, value] : folders) {
        qputenv(name, value);
    }
    EXPECT_TRUE(test_support::waitUntil([&] { return storedProgress(id) == 50; }, 10s))
        << "the refused record never reached the file";
}

}  // namespace
