/*
 * Exercises a reader that pulls single entries out of a remote ZIP with HTTP range requests, and
 * below it the entry writer and the CRC-32 helper. The fixture tests build an archive in memory,
 * publish it at /release.zip, and await the reader's coroutines. A directory read yields entries,
 * and one of those is then passed to extraction, which may run on another reader of the same
 * archive. Faults are planted in the archive bytes or in the server's answers, and the tests check
 * the error text and that no partial file stays behind.
 */
#include "services/downloader/zip/remote_zip_archive.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/zip/zip_crc32.h"
#include "shared/utils/zip/zip_entry_writer.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/test_http_server.h"
#include "support/zip_builder.h"

#include <QFile>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;
using test_support::await;
using test_support::HttpRequest;
using test_support::HttpResponse;
using test_support::TestHttpServer;

namespace {

// The bytes depend on the index alone, so a test can call this twice and compare the results.
// Stepping by 7 alone would repeat after 256 bytes; the i / 13 term breaks that, for example byte
// 0 is 0 but byte 256 is 19. Data shifted by 256 bytes is therefore noticed.
QByteArray pattern(qsizetype size) {
    QByteArray bytes;
    bytes.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        bytes.append(static_cast<char>((i * 7 + i / 13) & 0xFF));
    }
    return bytes;
}

// Holds the whole archive and leaves cutting it to the asked range to the server. Handlers
// installed with route() do that step themselves through withRanges(). The default tag is a strong
// one, which the reader may repeat in If-Range.
HttpResponse archiveResponse(const QByteArray& bytes, QByteArray etag = "\"zip-1\"") {
    HttpResponse response;
    response.body = bytes;
    response.acceptRanges = true;
    response.etag = std::move(etag);
    return response;
}

class RemoteZipArchiveTest : public ::testing::Test {
protected:
    RemoteZipArchive archive(std::chrono::milliseconds requestTimeout = test_support::patient(5s),
                             std::chrono::milliseconds idle = test_support::patient(5s)) {
        return RemoteZipArchive(server.url("/release.zip"), client, requestTimeout, idle,
                                {{"User-Agent", "Kovra-Downloader"}});
    }

    // Reads the directory through an archive of its own, kept in a named local: g++ 12 may
    // destroy a temporary inside a co_await twice when the awaited call throws.
    QCoro::Task<> readDirectory() {
        RemoteZipArchive reader = archive();
        co_await reader.readEntries();
    }

    // Catches only the named error type, so an exception of another kind escapes and fails the
    // test instead of passing as the expected one. If nothing is thrown, the returned text matches
    // no expected message and shows up plainly in the failed comparison.
    template <typename Error>
    std::string failureOf(QCoro::Task<> task) {
        try {
            await(std::move(task));
        } catch (const Error& error) {
            return error.what();
        }
        return "no failure";
    }

    // Members are destroyed in reverse order, so the network client goes first, while the server
    // and the folders it may still be working with exist.
    TempAppData folders;
    TestHttpServer server;
    QNetworkAccessManager client;
};

TEST_F(RemoteZipArchiveTest, ReadsTheDirectoryAndExtractsStoredAndDeflatedEntriesByRanges) {
    const QByteArray big = pattern(300 * 1024);
    // The last two names spell the same word in different bytes: é is C3 A9 with the UTF-8 flag
    // 0x0800 set, and the single byte E9 without it. Both must decode to one and the same string.
    const auto zip = test_zip::build({
        {.name = "bin/ffmpeg.exe", .content = big, .deflate = true},
        {.name = "doc/readme.txt", .content = "plain text", .deflate = false},
        {.name = "caf\xc3\xa9.txt", .content = "x", .flags = 0x0800},
        {.name = "caf\xe9.txt", .content = "y"},
    });
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto reader = archive();

    const QList<RemoteZipEntry> entries = await(reader.readEntries());
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].name, QStringLiteral("bin/ffmpeg.exe"));
    EXPECT_EQ(entries[0].compressionMethod, 8);
    EXPECT_EQ(entries[0].uncompressedSize, big.size());
    EXPECT_EQ(entries[1].compressionMethod, 0);
    EXPECT_EQ(entries[2].name, QStringLiteral("caf\u00e9.txt"));  // UTF-8 flag
    EXPECT_EQ(entries[3].name, QStringLiteral("caf\u00e9.txt"));  // Latin-1
    const int afterDirectory = static_cast<int>(server.requests().size());
    EXPECT_EQ(afterDirectory, 2);  // the tail, then the directory
    await(reader.readEntries());
    EXPECT_EQ(server.requests().size(), afterDirectory);  // kept, not read again

    QList<std::pair<qint64, qint64>> progress;
    const QString target = folders.path("out/nested/ffmpeg.exe");
    await(reader.extractEntry(entries[0], target, [&](qint64 received, qint64 total) {
        progress.append({received, total});
    }));
    EXPECT_EQ(test_support::readFile(target), big);
    ASSERT_FALSE(progress.isEmpty());
    // Progress counts compressed bytes, which are what arrives from the network, so the last
    // report holds compressedSize twice and not the 307200 bytes written to disk.
    EXPECT_EQ(progress.last(), std::make_pair(entries[0].compressedSize, entries[0].compressedSize));

    await(reader.extractEntry(entries[1], folders.path("out/readme.txt"), {}));
    EXPECT_EQ(test_support::readFile(folders.path("out/readme.txt")), QByteArray("plain text"));

    const QList<HttpRequest> requests = server.requests();
    // A suffix range asks for the last bytes without knowing the archive's size. 65557 is the
    // 22-byte end record plus the longest comment its 16-bit length allows, 65535, so the record
    // lies inside this tail wherever its comment starts.
    EXPECT_EQ(requests[0].header("range"), QByteArray("bytes=-65557"));
    EXPECT_TRUE(requests[0].header("if-range").isEmpty());  // no tag known yet
    for (const HttpRequest& request : requests) {
        EXPECT_EQ(request.header("user-agent"), QByteArray("Kovra-Downloader"));
        EXPECT_EQ(request.header("accept"), QByteArray("application/zip, application/octet-stream"));
        // Identity stops the server from compressing the transfer; otherwise ranges would count
        // bytes of the encoded form and the ZIP offsets would no longer fit.
        EXPECT_EQ(request.header("accept-encoding"), QByteArray("identity"));
    }
    // The tag from the first answer guards the later ones: if the archive has changed, the server
    // sends it whole with status 200 instead of a piece that belongs to other contents.
    EXPECT_EQ(requests[1].header("if-range"), QByteArray("\"zip-1\""));
    // Extraction first fetches the fixed 30 bytes of the local header. Range ends are inclusive,
    // hence + 29: an entry at offset 0 gives bytes=0-29.
    const qint64 localStart = zip.localHeaderOffsets[0];
    EXPECT_EQ(requests[2].header("range"),
              "bytes=" + QByteArray::number(localStart) + '-' + QByteArray::number(localStart + 29));
}

TEST_F(RemoteZipArchiveTest, WeakEntityTagsSendNoIfRange) {
    const auto zip = test_zip::build({{.name = "a.txt", .content = "a"}});
    server.serve("/release.zip", archiveResponse(zip.bytes, "W/\"weak\""));
    auto reader = archive();
    await(reader.readEntries());
    // If-Range needs a strong tag, so a weak one must be left out. The loop also covers the
    // directory request, which is sent after the tag has become known.
    for (const HttpRequest& request : server.requests()) {
        EXPECT_TRUE(request.header("if-range").isEmpty());
    }
}

TEST_F(RemoteZipArchiveTest, FindsTheEndRecordOnlyWhenItsCommentReachesTheEnd) {
    const auto withComment = test_zip::build({{.name = "a.txt", .content = "a"}}, "a comment");
    server.serve("/release.zip", archiveResponse(withComment.bytes));
    EXPECT_EQ(await(archive().readEntries()).size(), 1);

    // The record's comment length must lead exactly to the end of the archive. Here the record
    // takes 22 + 9 = 31 bytes, but with the extra byte it starts 32 from the end, so it is not
    // accepted.
    server.serve("/release.zip", archiveResponse(withComment.bytes + 'x'));
    EXPECT_EQ(failureOf<FormatError>(readDirectory()), "ZIP end-of-central-directory was not found");
}

TEST_F(RemoteZipArchiveTest, RefusesMalformedDirectories) {
    using test_zip::putUint16;
    using test_zip::putUint32;
    struct Case {
        const char* expected;
        std::function<void(test_zip::Built&)> damage;
    };
    // Offsets into the end record are: 4 disk number, 8 entries on this disk, 10 entries in total,
    // 12 directory size, 16 directory offset. The archive has two entries, so writing 1 at offset
    // 8 alone makes the two counts disagree, which reads as a split archive.
    const QList<Case> cases{
        {"Multi-disk ZIP archives are unsupported", [](auto& z) { putUint16(z.bytes, z.endRecordOffset + 4, 1); }},
        {"Multi-disk ZIP archives are unsupported", [](auto& z) { putUint16(z.bytes, z.endRecordOffset + 8, 1); }},
        {"ZIP64 archives are unsupported",
         [](auto& z) {
             // Both counts are set together. If only one held the ZIP64 marker they would differ,
             // and differing counts are what the multi-disk case above relies on.
             putUint16(z.bytes, z.endRecordOffset + 8, 0xFFFF);
             putUint16(z.bytes, z.endRecordOffset + 10, 0xFFFF);
         }},
        {"ZIP64 archives are unsupported", [](auto& z) { putUint32(z.bytes, z.endRecordOffset + 16, 0xFFFFFFFF); }},
        {"Invalid ZIP central-directory bounds", [](auto& z) { putUint32(z.bytes, z.endRecordOffset + 12, 0); }},
        {"Invalid ZIP central-directory bounds",
         [](auto& z) { putUint32(z.bytes, z.endRecordOffset + 16, static_cast<quint32>(z.bytes.size())); }},
        {"Invalid ZIP central-directory entry", [](auto& z) { putUint32(z.bytes, z.directoryOffset, 0x12345678); }},
        {"Truncated ZIP central-directory entry",
         [](auto& z) { putUint16(z.bytes, z.directoryOffset + 32, 500); }},  // comment beyond the directory
        {"ZIP entry count mismatch: expected 3, got 2",
         [](auto& z) {
             // Both counts say 3, so they agree with each other and the mismatch shows only once
             // the directory has been walked and two entries were found.
             putUint16(z.bytes, z.endRecordOffset + 8, 3);
             putUint16(z.bytes, z.endRecordOffset + 10, 3);
         }},
    };
    for (const Case& c : cases) {
        // Damage is done in place, so each case starts from a fresh archive. readDirectory()
        // likewise makes a new reader, because a reader keeps the directory it has read.
        auto zip = test_zip::build({{.name = "a.txt", .content = "a"}, {.name = "b.txt", .content = "b"}});
        c.damage(zip);
        server.serve("/release.zip", archiveResponse(zip.bytes));
        EXPECT_EQ(failureOf<FormatError>(readDirectory()), c.expected);
    }
}

TEST_F(RemoteZipArchiveTest, FindsExactlyOneFileByItsLastPathComponent) {
    // The names probe the matching rule: letter case is ignored, both slash and backslash separate
    // components, and the whole last component must match. A plain suffix test would wrongly take
    // myffmpeg.exe for ffmpeg.exe too.
    const auto zip = test_zip::build({
        {.name = "bin/FFMPEG.EXE", .content = "1"},
        {.name = "bin/myffmpeg.exe", .content = "2"},
        {.name = "bin\\ffprobe.exe", .content = "3"},
        {.name = "x/ffplay.exe", .content = "4"},
        {.name = "y/ffplay.exe", .content = "5"},
    });
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto reader = archive();
    EXPECT_EQ(await(reader.findUniqueFile(QStringLiteral("ffmpeg.exe"))).name, QStringLiteral("bin/FFMPEG.EXE"));
    EXPECT_EQ(await(reader.findUniqueFile(QStringLiteral("ffprobe.exe"))).name, QStringLiteral("bin\\ffprobe.exe"));
    // A try block is used because the text matters as well: it repeats the name as the caller
    // spelled it and gives the number of matches. No match at all is the same error type, as the
    // last check shows.
    try {
        await(reader.findUniqueFile(QStringLiteral("FFplay.exe")));
        FAIL() << "two matches must fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "Expected exactly one FFplay.exe entry, found 2");
    }
    EXPECT_THROW(await(reader.findUniqueFile(QStringLiteral("ffserver.exe"))), StateError);
}

TEST_F(RemoteZipArchiveTest, RefusesEntriesItCannotExtractAndKeepsNoFile) {
    struct Case {
        test_zip::Entry entry;
        const char* expected;
    };
    // The extra fields override what the builder would write, so each archive contradicts itself
    // in one place. s.bin holds 5000 bytes but declares 4000, and m.bin is deflated in the
    // directory but stored in its local header. The CRC of no bytes is 0, so 7 cannot be right for
    // the empty z.bin.
    const QList<Case> cases{
        {{.name = "e.bin", .content = "secret", .flags = 0x0001}, "Encrypted ZIP entries are unsupported"},
        {{.name = "m.bin", .content = "abc", .localMethod = 0}, "ZIP local header does not match directory"},
        {{.name = "c.bin", .content = pattern(5000), .crc = 0x1234}, "ZIP entry CRC-32 verification failed"},
        {{.name = "s.bin", .content = pattern(5000), .uncompressedSize = 4000}, "ZIP entry size verification failed"},
        {{.name = "z.bin", .content = "", .deflate = false, .crc = 7}, "Invalid empty ZIP entry"},
    };
    for (const Case& c : cases) {
        const auto zip = test_zip::build({c.entry});
        server.serve("/release.zip", archiveResponse(zip.bytes));
        auto reader = archive();
        const RemoteZipEntry entry = await(reader.readEntries()).first();
        const QString target = folders.path("out/" + QString::fromLatin1(c.entry.name));
        EXPECT_EQ(failureOf<FormatError>(reader.extractEntry(entry, target, {})), c.expected) << c.entry.name.data();
        // Some cases fail before data is fetched and others, such as the CRC one, only after it
        // has been unpacked. The target must be absent either way.
        EXPECT_FALSE(QFile::exists(target)) << c.entry.name.data();
    }

    auto zip = test_zip::build({{.name = "m.bin", .content = "abc"}});
    // Only the directory's method field changes, yet the error names the method and not a mismatch
    // with the local header, so the method is checked first. Listing still succeeds; the refusal
    // comes at extraction.
    test_zip::putUint16(zip.bytes, zip.directoryOffset + 10, 12);  // bzip2 in the directory
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto reader = archive();
    const RemoteZipEntry entry = await(reader.readEntries()).first();
    EXPECT_EQ(failureOf<FormatError>(reader.extractEntry(entry, folders.path("m.bin"), {})),
              "Unsupported ZIP compression method 12");

    // Method 8 is put back so that extraction gets past the method check and reaches the local
    // header, which starts at byte 0 for the first entry.
    test_zip::putUint16(zip.bytes, zip.directoryOffset + 10, 8);
    test_zip::putUint32(zip.bytes, 0, 0x11111111);  // broken local header signature
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto second = archive();
    EXPECT_EQ(
        failureOf<FormatError>(second.extractEntry(await(second.readEntries()).first(), folders.path("m.bin"), {})),
        "Invalid ZIP local-file header");
}

TEST_F(RemoteZipArchiveTest, ExtractsAnEmptyEntryWithOneProgressReport) {
    const auto zip = test_zip::build({{.name = "empty.txt", .content = "", .deflate = false}});
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto reader = archive();
    QList<std::pair<qint64, qint64>> progress;
    const QString target = folders.path("empty.txt");
    await(reader.extractEntry(await(reader.readEntries()).first(), target, [&](qint64 received, qint64 total) {
        progress.append({received, total});
    }));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);
    // A byte range cannot name zero bytes, so no arriving data would drive the callback. A single
    // report of 0 of 0 still tells the caller that the entry is done.
    EXPECT_EQ(progress, (QList<std::pair<qint64, qint64>>{{0, 0}}));
}

TEST_F(RemoteZipArchiveTest, ReadsDataWhereTheLocalHeaderPutsIt) {
    // The data begins after the local header's own name and extra field: 30 + 5 + 37 = 72 bytes
    // from the header's start. Without counting the 37 extra bytes, reading would begin at 35 and
    // unpack the wrong bytes.
    const auto zip = test_zip::build({{.name = "a.bin", .content = pattern(2000), .localExtra = QByteArray(37, 'e')}});
    server.serve("/release.zip", archiveResponse(zip.bytes));
    auto reader = archive();
    await(reader.extractEntry(await(reader.readEntries()).first(), folders.path("a.bin"), {}));
    EXPECT_EQ(test_support::readFile(folders.path("a.bin")), pattern(2000));
}

TEST_F(RemoteZipArchiveTest, FailsOnServersThatMisbehave) {
    // Every answer holds its own copy of what it serves: the client may send a request again after
    // the test's last await, when this body's locals are already gone.
    const QByteArray bytes = test_zip::build({{.name = "a.bin", .content = pattern(100000)}}).bytes;
    struct Case {
        const char* name;
        // The index counts requests within one case: 0 is the tail request and 1 the directory
        // request. Several answers behave well at 0, so that the fault strikes after the reader
        // has learned the size and tag.
        std::function<HttpResponse(const HttpRequest&, int index)> answer;
        const char* expected;  // start of the failure text
    };
    const QList<Case> cases{
        {"whole archive instead of a range",
         [bytes](const HttpRequest&, int) {
             HttpResponse r;
             r.body = bytes;
             return r;
         },
         "Server must honor byte ranges; received HTTP 200"},
        {"Content-Range without a total",
         [bytes](const HttpRequest& q, int) {
             HttpResponse r = TestHttpServer::withRanges(q, archiveResponse(bytes));
             // Cutting at the slash turns a value such as "bytes 0-99/1000" into "bytes 0-99",
             // which no longer tells the archive's size.
             for (auto& [name, value] : r.headers) {
                 if (name == "Content-Range")
                     value = value.left(value.indexOf('/'));
             }
             return r;
         },
         "Invalid Content-Range response header"},
        {"another range than asked",
         [bytes](const HttpRequest& q, int index) {
             // The answer is a well-formed partial response, only for bytes 0 to 9 instead of the
             // directory, so the reader has to compare the returned range with the one it asked
             // for.
             HttpRequest shifted = q;
             if (index == 1)
                 shifted.headers["range"] = "bytes=0-9";
             return TestHttpServer::withRanges(shifted, archiveResponse(bytes));
         },
         "Server returned an unexpected byte range"},
        {"archive grew between requests",
         [bytes](const HttpRequest& q, int index) {
             // The tag stays the same, so If-Range still matches and a partial answer comes back.
             // Only the total in Content-Range, 4 bytes larger than before, gives the change away.
             return TestHttpServer::withRanges(q, archiveResponse(index == 0 ? bytes : bytes + "tail"));
         },
         "Remote ZIP changed during download"},
        {"archive replaced (strong tag changed)",
         [bytes](const HttpRequest& q, int index) {
             // The second request carries "v1" in If-Range while the archive is now "v2", so the
             // server answers with the whole body and status 200.
             return TestHttpServer::withRanges(q, archiveResponse(bytes, index == 0 ? "\"v1\"" : "\"v2\""));
         },
         "Server must honor byte ranges; received HTTP 200"},
        {"directory body cut short",
         [bytes](const HttpRequest& q, int index) {
             HttpResponse r = TestHttpServer::withRanges(q, archiveResponse(bytes));
             if (index == 1)
                 r.sendBodyBytes = 10;
             return r;
         },
         "Incomplete HTTP range response"},
    };
    for (const Case& c : cases) {
        // The handler shares ownership of the counter, so it stays valid if a repeated request
        // arrives after this loop step has ended.
        auto counter = std::make_shared<std::atomic<int>>(0);
        server.route("/release.zip",
                     [answer = c.answer, counter](const HttpRequest& q) { return answer(q, (*counter)++); });
        // rfind with position 0 can match only at the start, so this is a prefix test: 0 means the
        // message begins with the expected text.
        EXPECT_EQ(failureOf<HttpError>(readDirectory()).rfind(c.expected, 0), 0u) << c.name;
    }
}

TEST_F(RemoteZipArchiveTest, ACutOrStalledBodyFailsAndLeavesNoFile) {
    const auto zip = test_zip::build({{.name = "a.bin", .content = pattern(400000)}});
    // The entry is read while the server still behaves, before the route is replaced below, so the
    // faults hit extraction alone.
    const RemoteZipEntry entry = [&] {
        server.serve("/release.zip", archiveResponse(zip.bytes));
        return await(archive().readEntries()).first();
    }();
    const QString target = folders.path("a.bin");
    // Every request for the entry's data is cut, a repeated one too (the HTTP client may send a
    // request again on a fresh connection); only the local header's range is answered whole.
    const QByteArray headerRange = "bytes=" + QByteArray::number(entry.localHeaderOffset) + '-';
    for (const bool stall : {false, true}) {
        server.route("/release.zip",
                     [bytes = zip.bytes, headerRange, size = entry.compressedSize, stall](const HttpRequest& q) {
                         HttpResponse r = TestHttpServer::withRanges(q, archiveResponse(bytes));
                         if (!q.header("range").startsWith(headerRange)) {
                             // Half the compressed data is sent. Then the connection either
                             // closes, leaving an entry that is too short, or stays open in
                             // silence until the idle limit ends it.
                             r.sendBodyBytes = size / 2;
                             r.hangAfterBody = stall;
                         }
                         return r;
                     });
        // The short idle limit lets the stalled pass end after about 300 ms, well before the 5 s
        // request limit.
        auto reader = archive(5s, 300ms);
        try {
            await(reader.extractEntry(entry, target, {}));
            // FAIL() would return from the test here; ADD_FAILURE() lets the file check and the
            // second pass still run.
            ADD_FAILURE() << "a partial body must fail";
        } catch (const TimeoutError&) {
            EXPECT_TRUE(stall);
        } catch (const FormatError& error) {
            EXPECT_FALSE(stall);
            EXPECT_STREQ(error.what(), "ZIP entry size verification failed");
        }
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(RemoteZipArchiveTest, ASilentServerTimesOut) {
    const auto zip = test_zip::build({{.name = "a.bin", .content = "a"}});
    HttpResponse slow = archiveResponse(zip.bytes);
    slow.delayBeforeHeadMs = 2000;
    // The answer's head is held back for 2000 ms. With 200 ms for the request and 5 s of idle
    // time, only the request limit can end the wait first.
    server.serve("/release.zip", slow);
    EXPECT_THROW(await(archive(200ms, 5s).readEntries()), TimeoutError);
}

TEST(ZipEntryWriterTest, StopsInflatingAsSoonAsTheOutputPassesTheDeclaredSize) {
    TempAppData folders;
    // 64 MiB of zeros deflate to a very small stream, while the entry declares 1000 bytes of
    // output.
    const QByteArray bomb = test_zip::deflateRaw(QByteArray(64 * 1024 * 1024, '\0'));
    RemoteZipEntry entry{
        .name = "bomb", .compressionMethod = 8, .compressedSize = bomb.size(), .uncompressedSize = 1000};
    const QString target = folders.path("bomb");
    {
        ZipEntryWriter writer(entry, target);
        writer.prepareDestination();
        writer.open();
        try {
            writer.feed(bomb);  // the whole stream at once: the check must come from inside
            FAIL() << "the oversized output must be refused while inflating";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "ZIP entry size verification failed");
        }
        EXPECT_LE(QFileInfo(target).size(), 1000);
    }
    EXPECT_FALSE(QFile::exists(target));
}

TEST(ZipCrc32Test, MatchesTheStandardCheckValueInOneOrManyPieces) {
    EXPECT_EQ(updateZipCrc32(0, "123456789"), 0xCBF43926u);
    // Passing the earlier result back in continues the same checksum, so an entry can be checked
    // chunk by chunk as it arrives. Starting from 0, empty input leaves 0.
    EXPECT_EQ(updateZipCrc32(updateZipCrc32(0, "1234"), "56789"), 0xCBF43926u);
    EXPECT_EQ(updateZipCrc32(0, ""), 0u);
}

}  // namespace
