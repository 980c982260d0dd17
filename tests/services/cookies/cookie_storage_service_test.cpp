/*
 * Runs the cookie storage service against real files and compares what it reports in memory with
 * what is stored: a JSON index of names, times and the selection, and a protected store that holds
 * each text under "youtube_cookie_" plus the id. A test prepares these two, makes a change or a
 * restart, and then reads both sides directly. Files planted by hand count only once the service
 * loads them, so they are written before restart() or initialize(). The later tests make the
 * index, the disk or the temporary folder fail and check that memory and storage still agree.
 */
#include "cookie_fixture.h"
#include "support/failed_open/failed_open.h"
#include "support/full_file_system.h"
#include "support/test_files.h"

#include <QUuid>

#include <cerrno>
#include <cstring>
#include <functional>

using nlohmann::ordered_json;
using test_support::await;

// Adds nothing of its own: TEST_F takes the suite name from the class, so the shared fixture needs
// a class named after these tests.
class CookieStorageServiceTest : public CookieFixture {};

TEST_F(CookieStorageServiceTest, AddsUpToThreeAccountsWithTheTextsOnlyInTheProtectedStore) {
    await(_service->initialize());
    // Without braces the id is hex digits and hyphens. The three ids together cover letters,
    // digits, '-' and '_'.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    await(_service->addCookie(account(uuid, "First", "text one")));
    await(_service->addCookie(account("second_2", "Second", "text two")));
    await(_service->addCookie(account("third-3", "Third", "text three")));
    // Each add also selects the new account, so the last one added is the selected one.
    EXPECT_EQ(_service->selectedCookieId(), QString("third-3"));

    try {
        await(_service->addCookie(account("fourth", "Fourth", "text four")));
        FAIL() << "a fourth account was accepted";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "You can save up to 3 YouTube accounts.");
    }
    // A refused add must leave no text behind, since no index entry would ever point to it.
    EXPECT_EQ(await(_protected->read("youtube_cookie_fourth")), std::nullopt);
    EXPECT_EQ(await(_protected->read("youtube_cookie_" + uuid)), QString("text one"));

    QFile index(indexPath());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray text = index.readAll();
    EXPECT_FALSE(text.contains("text one"));
    // The layout is checked on the raw bytes, indented by two spaces with the id first, because
    // parsing would lose the whitespace.
    EXPECT_TRUE(text.startsWith("{\n  \"cookies\": [\n    {\n      \"id\""));
    const ordered_json document = ordered_json::parse(text.toStdString());
    EXPECT_EQ(document["cookies"].size(), 3u);
    // ordered_json keeps the keys in file order, so the dump checks the order as well as the
    // values. A local time has milliseconds and no zone suffix, and there is no "content" key.
    EXPECT_EQ(
        document["cookies"][1].dump(),
        R"({"id":"second_2","name":"Second","createdAt":"2025-03-01T14:05:09.123","updatedAt":"2025-03-01T14:05:09.123"})");
    EXPECT_EQ(document["selectedCookieId"], "third-3");
    // The log's sanitizer hides whatever follows "cookie:", account names included.
    EXPECT_EQ(logMessages().filter("Added cookie:").size(), 3);
}

TEST_F(CookieStorageServiceTest, RefusesIdsThatBreakTheRule) {
    await(_service->initialize());
    // The ids are one character over the limit of 80, empty, or hold a dot, a space or a path
    // separator. An id becomes part of a store key and the start of a cookie file's name.
    for (const QString& id : {QString(81, 'a'), QString(), QString("a.b"), QString("a b"), QString("../x")}) {
        try {
            await(_service->addCookie(account(id)));
            ADD_FAILURE() << "accepted id " << id.toStdString();
        } catch (const InvalidArgumentError& e) {
            EXPECT_EQ(e.name(), "id");
            EXPECT_EQ(e.rule(), "Invalid account ID");
        }
    }
    EXPECT_TRUE(_service->getCookies().isEmpty());
    // 80 characters is the longest id that passes, so the limit is checked from both sides: 80 is
    // accepted, 81 refused.
    EXPECT_TRUE(CookieStorageService::isSafeId(QString(80, 'Z')));
}

TEST_F(CookieStorageServiceTest, LoadingRepairsTheIndex) {
    // Only "c" has no protected text among the entries that could be kept, so it is the one that
    // must fall back on its legacy text.
    await(_protected->write("youtube_cookie_a", "A text"));
    await(_protected->write("youtube_cookie_b", "B protected"));
    await(_protected->write("youtube_cookie_d", "D text"));
    await(_protected->write("youtube_cookie_e", "E text"));
    // Read in order: "a", "b" and "c" are kept, "gone" is dropped for want of a text, "bad.id" and
    // null are dropped for their ids, and "d" and "e" come after the limit of three is reached.
    // Skipped entries do not use up a place, or "c" would still fit but the count would be reached
    // by others.
    writeIndex(R"({"cookies":[
        {"id":"a","name":"A","createdAt":"2025-01-01T10:00:00.000","updatedAt":"2025-01-02T10:00:00.000Z"},
        {"id":"b","name":"B","content":"B legacy"},
        {"id":"c","name":"C","content":"C legacy"},
        {"id":"gone","name":"No text anywhere"},
        {"id":"bad.id","name":"Skipped"},
        {"id":null,"name":"Skipped"},
        {"id":"d","name":"D"},
        {"id":"e","name":"E"}],
      "selectedCookieId":"e"})");
    restart();

    const QList<CookieItem> cookies = _service->getCookies();
    ASSERT_EQ(cookies.size(), 3);
    EXPECT_EQ(cookies[0].content(), "A text");
    // The trailing Z marks the time as UTC. It has to survive the rewrite too, or the same text
    // would later be read as a local time.
    EXPECT_EQ(cookies[0].updatedAt(), QDateTime(QDate(2025, 1, 2), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(cookies[1].content(), "B protected");  // the protected text wins over a legacy one
    EXPECT_EQ(cookies[2].content(), "C legacy");     // a legacy text moves into the protected store
    // The entry for "c" has no times, so both are filled in, and with one and the same value.
    EXPECT_EQ(cookies[2].createdAt(), cookies[2].updatedAt());
    EXPECT_EQ(await(_protected->read("youtube_cookie_c")), QString("C legacy"));
    EXPECT_EQ(_service->selectedCookieId(), std::nullopt);  // "e" was not among the first three

    const ordered_json rewritten = readIndex();
    EXPECT_EQ(rewritten["cookies"].size(), 3u);
    // The whole dump is searched, so a legacy text left under any entry would show up by its key.
    EXPECT_FALSE(rewritten.dump().find("content") != std::string::npos);
    EXPECT_EQ(rewritten["cookies"][0]["updatedAt"], "2025-01-02T10:00:00.000Z");
    EXPECT_TRUE(rewritten["selectedCookieId"].is_null());
    EXPECT_TRUE(logMessages().contains("Loaded 3 cookies"));
}

TEST_F(CookieStorageServiceTest, SelectionUpdateAndDelete) {
    await(_service->initialize());
    await(_service->addCookie(account("a", "A")));
    await(_service->addCookie(account("b", "B")));

    // Selecting does not check that the account exists: the id is stored as given,
    // getSelectedCookie() finds nothing for it, and the next load drops it.
    await(_service->selectCookie("nobody"));
    EXPECT_EQ(_service->selectedCookieId(), QString("nobody"));
    EXPECT_EQ(_service->getSelectedCookie(), std::nullopt);
    EXPECT_EQ(readIndex()["selectedCookieId"], "nobody");
    restart();
    EXPECT_EQ(_service->selectedCookieId(), std::nullopt);

    await(_service->selectCookie("a"));
    // Deleting an account that is not selected leaves the selection alone; deleting the selected
    // one clears it.
    await(_service->deleteCookie("b"));
    EXPECT_EQ(_service->selectedCookieId(), QString("a"));
    await(_service->deleteCookie("a"));
    EXPECT_EQ(_service->selectedCookieId(), std::nullopt);
    EXPECT_EQ(await(_protected->read("youtube_cookie_a")), std::nullopt);

    await(_service->addCookie(account("c", "C", "old")));
    await(_service->addCookie(account("d", "D")));
    const QStringList before = logMessages();
    // Updating an unknown id is no error and adds no account. The unchanged log shows that it
    // ended without reporting an update.
    await(_service->updateCookie(account("missing", "M", "new")));
    EXPECT_EQ(logMessages(), before);
    // An update keeps the account's place in the list and, unlike an add, does not select it: "d"
    // stays selected.
    await(_service->updateCookie(account("c", "C renamed", "new")));
    EXPECT_EQ(_service->getCookies()[0].name(), "C renamed");
    EXPECT_EQ(_service->selectedCookieId(), QString("d"));
    // After the restart the text can only come from the protected store, which shows that the
    // update reached it and not just memory.
    restart();
    EXPECT_EQ(_service->getCookies()[0].content(), "new");
    await(_service->clearSelection());
    EXPECT_TRUE(readIndex()["selectedCookieId"].is_null());
}

TEST_F(CookieStorageServiceTest, AnUnreadableIndexIsNeverOverwrittenByTheNextChange) {
    await(_protected->write("youtube_cookie_a", "A text"));
    // The entry itself is fine; the number where an id or null belongs makes the index as a whole
    // unreadable. A partial load would lose the selection without a word.
    const QByteArray damaged = R"({"cookies":[{"id":"a","name":"A"}],"selectedCookieId":7})";
    writeIndex(damaged);
    restart();
    EXPECT_TRUE(logMessages().contains("Failed to load cookies"));
    EXPECT_TRUE(_service->getCookies().isEmpty());

    // Both changes need the index, which still cannot be read, so they fail before anything is
    // written. Saving the empty list in memory would wipe out account "a".
    EXPECT_THROW(await(_service->addCookie(account("b"))), StateError);
    EXPECT_THROW(await(_service->selectCookie("b")), StateError);
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_EQ(await(_protected->read("youtube_cookie_b")), std::nullopt);

    // Once the index reads again, the change goes ahead and keeps the other account.
    writeIndex(R"({"cookies":[{"id":"a","name":"A"}],"selectedCookieId":"a"})");
    await(_service->addCookie(account("b")));
    EXPECT_EQ(_service->getCookies().size(), 2);
    EXPECT_EQ(readIndex()["cookies"].size(), 2u);
}

// The index is there, but the start's check of it fails (access or stat: an I/O error, no memory,
// too many links): it is not taken for missing, so the next change does not write an index of
// that one account over the others. The change reads it again first and keeps them.
TEST_F(CookieStorageServiceTest, AnIndexThatCannotBeCheckedIsNeverTakenForMissing) {
    await(_service->initialize());
    await(_service->addCookie(account("a")));
    // Each round ends by deleting "b", so the next one starts again from an index that holds "a"
    // alone.
    for (const int error : {EIO, ENOMEM, ELOOP}) {
        SCOPED_TRACE(std::strerror(error));
        {
            // The failure lasts only for this block. The restart meets it, while the add below can
            // check the index again.
            const test_support::FailedCheck failing(indexPath(), error);
            restart();
        }
        EXPECT_TRUE(logMessages().contains("Failed to load cookies"));
        await(_service->addCookie(account("b")));
        EXPECT_EQ(readIndex()["cookies"].size(), 2u);
        await(_service->deleteCookie("b"));
    }
}

// The index cannot be written (a folder stands where it goes, as a full disk refuses the file):
// each change fails, the accounts in memory and the texts in the protected store stay as they
// were, and the next start shows the same.
TEST_F(CookieStorageServiceTest, AChangeWhoseIndexCannotBeWrittenFailsAndChangesNothing) {
    await(_service->initialize());
    await(_service->addCookie(account("a", "A", "A text")));
    await(_service->addCookie(account("b", "B", "B text")));
    // Kept byte for byte, so that the same index can be put back once the folder is out of the
    // way.
    const QByteArray stored = test_support::readFile(indexPath());
    ASSERT_TRUE(QFile::remove(indexPath()));
    ASSERT_TRUE(QDir().mkpath(indexPath()));
    // Each change is wrapped in a lambda so that it starts only when the loop calls it. All five
    // can run against the same two accounts because none of them may leave a trace.
    const std::pair<const char*, std::function<QCoro::Task<>()>> changes[] = {
        {"add", [&] { return _service->addCookie(account("c", "C", "C text")); }},
        {"update", [&] { return _service->updateCookie(account("a", "A renamed", "A new text")); }},
        {"delete", [&] { return _service->deleteCookie("a"); }},
        {"select", [&] { return _service->selectCookie("a"); }},
        {"clear the selection", [&] { return _service->clearSelection(); }},
    };
    // Compares memory with the protected store after each change. A failed ASSERT_EQ leaves only
    // this lambda, not the test, so the loop goes on to the next change.
    const auto unchanged = [&] {
        const QList<CookieItem> cookies = _service->getCookies();
        ASSERT_EQ(cookies.size(), 2);
        EXPECT_EQ(cookies[0].name(), "A");
        EXPECT_EQ(cookies[0].content(), "A text");
        EXPECT_EQ(cookies[1].id(), "b");
        EXPECT_EQ(_service->selectedCookieId(), QString("b"));
        EXPECT_EQ(await(_protected->read("youtube_cookie_a")), QString("A text"));
        EXPECT_EQ(await(_protected->read("youtube_cookie_b")), QString("B text"));
        EXPECT_EQ(await(_protected->read("youtube_cookie_c")), std::nullopt) << "a text left with no account";
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        try {
            await(change());
            ADD_FAILURE() << "reported as done";
        } catch (const StateError& e) {
            // This message is for a change that was undone in full; one that could not be undone
            // has its own, partlySavedMessage().
            EXPECT_EQ(e.message(), CookieStorageService::unsavedChangeMessage());
        }
        unchanged();
    }
    // The folder has to go first, since a file cannot be written under a name that a folder holds.
    // The restart then shows that the old index still fits the texts in the store.
    QDir(indexPath()).removeRecursively();
    test_support::writeFile(indexPath(), stored);
    restart();
    unchanged();
}

// A disk that stays full: the first account's text takes the last free pages, then neither the
// index nor the undoing of the text can be written. The account is not added, and the message
// says that its cookies stay stored rather than that nothing was changed.
TEST_F(CookieStorageServiceTest, AnAddOnADiskThatStaysFullSaysWhatIsStored) {
    const QString support = AppFolders::applicationSupportFolder();
    // Placed over the application's support folder before the store is created, so that the store
    // and the index both land on the small disk.
    FullFileSystem disk(support);
    if (!disk.mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk);
    }
    // The fixture's store is replaced by one with its key on this disk, and the restart comes
    // after it so that the service and the test look at the same store.
    _protected = std::make_shared<ProtectedStore>(
        ProtectedStore::defaultPath(),
        std::make_shared<SodiumProtector>(QDir(support).filePath("protected_store.key"), nullptr));
    restart();
    // The key file is in place; neither the store nor the index is.
    await(_protected->write("warm-up", "x"));
    await(_protected->removeAll());
    const QString text(6000, QLatin1Char('c'));  // sealed, two pages

    // Leaves room for the text and nothing more: the text is saved first, then the index finds no
    // space.
    disk.fill(2);
    try {
        await(_service->addCookie(account("a", "A", text)));
        ADD_FAILURE() << "reported as added";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), CookieStorageService::partlySavedMessage(CookieStorageService::TextChange::add));
    }
    // The account is not shown even though its text is stored, because without an index entry it
    // would be gone at the next start anyway.
    EXPECT_TRUE(_service->getCookies().isEmpty());
    EXPECT_EQ(_service->selectedCookieId(), std::nullopt);
    EXPECT_EQ(await(_protected->read("youtube_cookie_a")), text) << "as the message says";

    // Even with room again, a text without an index entry is not turned into an account.
    disk.makeRoom();
    restart();
    EXPECT_TRUE(_service->getCookies().isEmpty());
}

// The index cannot be written and the protected store fails right after the change's own write,
// so the text cannot be put back: the accounts in memory and at the next start follow what is
// stored, and the message says so.
TEST_F(CookieStorageServiceTest, AChangeWhoseUndoFailsTooSaysWhatIsStored) {
    await(_service->initialize());
    await(_service->addCookie(account("a", "A", "A text")));
    await(_service->addCookie(account("b", "B", "B text")));
    const QByteArray stored = test_support::readFile(indexPath());
    // Puts the old index back and restarts, which gives the state a next start would find: the
    // index from before the change beside a store that the change has already altered.
    const auto indexBack = [&] {
        QDir(indexPath()).removeRecursively();
        test_support::writeFile(indexPath(), stored);
        restart();
    };
    using Change = CookieStorageService::TextChange;

    restartWhereNoChangeCanBeUndone();
    try {
        await(_service->updateCookie(account("a", "A renamed", "A new text")));
        ADD_FAILURE() << "reported as done";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), CookieStorageService::partlySavedMessage(Change::update));
    }
    // Name and text come from different places, so after half an update they differ in age: the
    // name is from the index, the text from the store.
    const auto updatedTextOnly = [](const QList<CookieItem>& cookies) {
        ASSERT_EQ(cookies.size(), 2);
        EXPECT_EQ(cookies[0].name(), "A") << "the index kept the old name";
        EXPECT_EQ(cookies[0].content(), "A new text") << "and the store the new text";
    };
    updatedTextOnly(_service->getCookies());
    indexBack();
    updatedTextOnly(_service->getCookies());

    // indexBack() has restarted with an index that can be written, so the failing conditions must
    // be set up again for the delete.
    restartWhereNoChangeCanBeUndone();
    try {
        await(_service->deleteCookie("a"));
        ADD_FAILURE() << "reported as done";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), CookieStorageService::partlySavedMessage(Change::remove));
    }
    ASSERT_EQ(_service->getCookies().size(), 1) << "the account without its text is gone at once";
    EXPECT_EQ(_service->getCookies()[0].id(), "b");
    // The restored index still lists both accounts. "a" is dropped on loading because its text is
    // gone, as any entry without a text is.
    indexBack();
    ASSERT_EQ(_service->getCookies().size(), 1) << "and after a restart";
    EXPECT_EQ(_service->getCookies()[0].id(), "b");
}

TEST_F(CookieStorageServiceTest, EachRunGetsItsOwnPrivateCookieFile) {
    await(_service->initialize());
    const QString youtube = "https://www.youtube.com/watch?v=abc";
    EXPECT_EQ(await(_service->materializeSelectedCookieForUrl(youtube)), std::nullopt);  // no selection
    await(_service->addCookie(account("main", "Main", "# Netscape HTTP Cookie File\nrow")));
    // An account is selected now, but the address is not a YouTube one, so no file is made and the
    // folder stays empty.
    EXPECT_EQ(await(_service->materializeSelectedCookieForUrl("https://vimeo.com/1")), std::nullopt);
    EXPECT_TRUE(QDir(tempFolder()).isEmpty());

    // Two calls for the same account and address must give two files, or the run that ends first
    // would delete the file the other is still using.
    const auto probe = await(_service->materializeSelectedCookieForUrl(youtube));
    const auto download = await(_service->materializeSelectedCookieForUrl(youtube));
    ASSERT_TRUE(probe && download);
    EXPECT_NE(*probe, *download);
    EXPECT_EQ(QFileInfo(*probe).absolutePath(), QFileInfo(tempFolder()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(*probe).fileName().startsWith("main-"));
    EXPECT_TRUE(probe->endsWith(".cookies.txt"));
    QFile file(*probe);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "# Netscape HTTP Cookie File\nrow");
    // In Qt's permission bits the last two hex digits stand for the group and everyone else.
    // 0x6600 & 0x0077 is 0, while 0x6644 would give 0x0044 and fail.
    EXPECT_EQ(QFile::permissions(*probe) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(tempFolder()) & 0x0077, 0);

    await(_service->releaseMaterializedCookie(probe));
    EXPECT_FALSE(QFile::exists(*probe));
    EXPECT_TRUE(QFile::exists(*download));              // the other run's file stays
    await(_service->releaseMaterializedCookie(probe));  // already gone: nothing happens
    await(_service->releaseMaterializedCookie(std::nullopt));
    // The messages are joined because QStringList::contains() compares whole entries, and this
    // looks for part of one.
    EXPECT_FALSE(logMessages().join('\n').contains("Could not remove"));

    // The next start removes what a run left behind.
    restart();
    EXPECT_FALSE(QFile::exists(*download));
    EXPECT_TRUE(QFileInfo(tempFolder()).isDir());
}

TEST_F(CookieStorageServiceTest, ASharedFolderNameTakenByALinkOrAnotherUserIsPassedOver) {
    const QString planted = QDir(tempFolder()).filePath("planted.cookies.txt");
    // Each case says how the shared name is taken and where the files must go instead: to the
    // runtime folder if there is one, otherwise to the application's support folder.
    const struct {
        const char* what;
        std::function<void()> takeTheName;
        const char* runtimeFolder;  // XDG_RUNTIME_DIR, or none
        QString expectedFolder;
    } cases[] = {
        {"a link to elsewhere",
         [&] {
             QDir().mkpath(_appData.path("elsewhere"));
             ASSERT_TRUE(QFile::link(_appData.path("elsewhere"), tempFolder()));
         },
         "run", _appData.path("run/tavrane_youtube_auth")},
        {"another user's folder, open to all, with a file in it",
         [&] {
             // The mode and the file are set while the folder still belongs to this user; it is
             // given away last.
             QDir().mkpath(tempFolder());
             QFile::setPermissions(tempFolder(), QFile::Permissions(0x7777));
             test_support::writeFile(planted, "someone else's");
             if (!test_support::giveToAnotherUser(tempFolder())) {
                 END_WITHOUT_ANOTHER_USER();
             }
         },
         nullptr, QDir(AppFolders::applicationSupportFolder()).filePath("tavrane_youtube_auth")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.takeTheName();
        // A skip or a failed ASSERT_TRUE inside takeTheName() returns only from that lambda, so
        // the test has to stop here itself.
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) {
            return;
        }
        if (c.runtimeFolder) {
            QDir().mkpath(_appData.path(c.runtimeFolder));
            // Set before the restart, because the folder for cookie files is chosen when the
            // service starts.
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(_appData.path(c.runtimeFolder)));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        await(_protected->write("youtube_cookie_a", "A text"));
        writeIndex(R"({"cookies":[{"id":"a","name":"A"}],"selectedCookieId":"a"})");
        restart();
        EXPECT_FALSE(logMessages().contains("Failed to initialize cookie storage"));
        EXPECT_EQ(_service->materializedDir(), c.expectedFolder);
        EXPECT_EQ(_service->getCookies().size(), 1);

        const auto path = await(_service->materializeSelectedCookieForUrl("https://youtu.be/x"));
        ASSERT_TRUE(path);
        EXPECT_EQ(QFileInfo(*path).absolutePath(), c.expectedFolder);
        EXPECT_EQ(QFile::permissions(c.expectedFolder) & 0x0077, 0);
        // Nothing may be written through the link. In the second case this folder does not exist,
        // which isEmpty() also reports as empty.
        EXPECT_TRUE(QDir(_appData.path("elsewhere")).isEmpty());
        // What stands under the shared name is left as it was.
        EXPECT_EQ(QFileInfo(tempFolder()).isSymLink(), QFileInfo(_appData.path("elsewhere")).exists());
        if (!QFileInfo(tempFolder()).isSymLink()) {
            EXPECT_EQ(test_support::readFile(planted), "someone else's");
        }
        // For the link, QFile::remove() takes away the link and not its target; on a real folder
        // it fails and the next line removes it. The next case then finds the name free.
        QFile::remove(tempFolder());
        QDir(tempFolder()).removeRecursively();
        QDir(_appData.path("elsewhere")).removeRecursively();
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(CookieStorageServiceTest, TheIndexAndItsFolderAreTheUsersAlone) {
    // As an older version left them: open to everyone, with a copy a killed save left behind.
    writeIndex(R"({"cookies":[],"selectedCookieId":null})");
    QFile::setPermissions(indexPath(), QFile::Permissions(0x6644));
    QFile::setPermissions(QFileInfo(indexPath()).absolutePath(), QFile::Permissions(0x7755));
    test_support::writeFile(indexPath() + ".tavrane-save-XyZab1", "a full copy of the index");
    // Starting has to close existing files to others as well, since an index that is never saved
    // again would otherwise stay readable.
    await(_service->initialize());
    EXPECT_EQ(QFile::permissions(indexPath()) & 0x0077, 0);
    EXPECT_EQ(QFile::permissions(QFileInfo(indexPath()).absolutePath()) & 0x0077, 0);
    EXPECT_FALSE(QFile::exists(indexPath() + ".tavrane-save-XyZab1"));

    // With the old file gone the add has to create a new one, which shows that a fresh index is
    // private too and did not just keep the mode set above.
    QFile::remove(indexPath());
    await(_service->addCookie(account("a")));
    EXPECT_EQ(QFile::permissions(indexPath()) & 0x0077, 0);
}

TEST_F(CookieStorageServiceTest, ClearAllLeavesNothingBehind) {
    await(_service->initialize());
    await(_service->addCookie(account("a")));
    await(_service->addCookie(account("b")));
    // This file is never released, so clearAll() is what has to remove it. The folder itself stays
    // for later runs.
    const auto path = await(_service->materializeSelectedCookieForUrl("https://youtu.be/x"));
    ASSERT_TRUE(path);
    await(_service->clearAll());
    EXPECT_EQ(readIndex().dump(), R"({"cookies":[],"selectedCookieId":null})");
    EXPECT_EQ(await(_protected->read("youtube_cookie_a")), std::nullopt);
    EXPECT_TRUE(QFileInfo(tempFolder()).isDir());
    EXPECT_TRUE(QDir(tempFolder()).isEmpty());
    EXPECT_TRUE(logMessages().contains("Cleared all securely stored YouTube accounts"));
}

TEST_F(CookieStorageServiceTest, ADeeplyNestedIndexIsUnreadableNotFatal) {
    // The brackets balance, so this is well-formed JSON. Its 100000 levels could use up the stack
    // of a parser that calls itself once per level.
    const QByteArray deep = R"({"cookies":[)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "]}";
    writeIndex(deep);
    restart();
    EXPECT_TRUE(_service->getCookies().isEmpty());
    EXPECT_TRUE(logMessages().contains("Failed to load cookies"));
    EXPECT_THROW(await(_service->addCookie(account("b"))), StateError);
    EXPECT_EQ(test_support::readFile(indexPath()), deep);
}

TEST_F(CookieStorageServiceTest, OperationsBeforeInitializeFail) {
    // Without a selection there is nothing to write, so no location is needed.
    EXPECT_EQ(await(_service->materializeSelectedCookieForUrl("https://youtu.be/x")), std::nullopt);
    // The add must fail before it touches the protected store, or a text would be left there
    // without an account.
    EXPECT_THROW(await(_service->addCookie(account("a"))), StateError);
    EXPECT_EQ(await(_protected->read("youtube_cookie_a")), std::nullopt);
}
