/*
 * Runs ArchiveUnpacker over archives built in memory, one sound and the others bent in a single
 * respect each. Every test writes its bytes to archive.zip, unpacks them into a staging folder
 * beside it and waits for the task to end. A refusal must arrive as a FormatError, and the tests
 * then look at the disk to see that nothing was left behind.
 */
#include "shared/utils/zip/local_zip_extraction.h"
#include "platform/archive_unpacker.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/zip_builder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Each call overwrites the same archive.zip, which lets the loops below reuse one folder. The file
// is closed, and so flushed, when the function returns, before the unpacker opens the path. The
// open is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
QString writeArchive(const TempAppData& folders, const QByteArray& bytes) {
    const QString path = folders.path("archive.zip");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(LocalZipExtractionTest, UnpacksEveryEntryBelowTheTargetFolder) {
    TempAppData folders;
    const auto zip = test_zip::build({
        {.name = "ffmpeg", .content = QByteArray(100000, 'f')},
        {.name = "docs/", .content = "", .deflate = false},
        {.name = "docs\\LICENSE.txt", .content = "license", .deflate = false},
        {.name = "empty", .content = "", .deflate = false},
    });
    const QString target = folders.path("staging");
    test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, zip.bytes), target, 10s));
    EXPECT_EQ(test_support::readFile(target + "/ffmpeg"), QByteArray(100000, 'f'));
    // The entry was named with a backslash, which has to be read as a folder separator on every
    // platform.
    EXPECT_EQ(test_support::readFile(target + "/docs/LICENSE.txt"), QByteArray("license"));
    EXPECT_TRUE(QFileInfo(target + "/empty").isFile());
}

TEST(LocalZipExtractionTest, RefusesEntriesThatLeaveTheTargetFolderBeforeWritingAnything) {
    TempAppData folders;
    // The names climb out directly, start at a root or a drive, or enter a folder and climb twice:
    // a/../../evil goes to staging/a, back to staging, then out of it. The backslash forms must be
    // caught as well.
    for (const QByteArray name : {"../evil", "/etc/evil", "a/../../evil", "C:\\evil", "a\\..\\..\\evil", "..\\evil"}) {
        // The harmless entry comes first, so checking names one by one while writing would already
        // have created it.
        const auto zip = test_zip::build({{.name = "good", .content = "good"}, {.name = name, .content = "evil"}});
        const QString target = folders.path("staging");
        try {
            test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, zip.bytes), target, 10s));
            ADD_FAILURE() << name.data() << " must be refused";
        } catch (const FormatError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      "ZIP entry would leave the target folder: " + QString::fromLatin1(name));
        }
        EXPECT_FALSE(QFile::exists(target + "/good")) << name.data();
        // From staging, names such as ../evil lead to this path beside it.
        EXPECT_FALSE(QFile::exists(folders.path("evil"))) << name.data();
    }
}

TEST(LocalZipExtractionTest, CorruptEntriesFailAndLeaveNoFile) {
    TempAppData folders;
    // The checksum is set to 99, which does not match the content, so the names and sizes raise no
    // objection and the data itself has to be checked.
    const auto zip = test_zip::build({{.name = "tool", .content = QByteArray(5000, 't'), .crc = 99}});
    const QString target = folders.path("staging");
    EXPECT_THROW(test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, zip.bytes), target, 10s)),
                 FormatError);
    EXPECT_FALSE(QFile::exists(target + "/tool"));
}

// The directory records of `zip` rewritten so that every entry points at the first entry's
// local header and data: one compressed stream, inflated once per entry.
QByteArray sharingOneStream(test_zip::Built zip, int entries, int nameLength) {
    // A directory record is 46 fixed bytes followed by the name; this step holds only if all names
    // have the same length and no record carries an extra field or comment.
    const qint64 recordSize = 46 + nameLength;
    for (int i = 0; i < entries; ++i) {
        // The local header offset sits 42 bytes into a record, and 0 is where the first entry
        // starts. With 3-byte names a record is 49 bytes, so the field of entry 2 is at 2 * 49 +
        // 42 = 140 from the directory's start.
        test_zip::putUint32(zip.bytes, zip.directoryOffset + i * recordSize + 42, 0);
    }
    return zip.bytes;
}

TEST(LocalZipExtractionTest, RefusesWhatWouldUnpackBeyondItsBoundsBeforeWritingAnything) {
    TempAppData folders;
    QList<test_zip::Entry> shared;
    for (int i = 0; i < 40; ++i) {
        // The names run from 100 to 139, three characters each, as the call below states. The 40
        // entries of 1 MiB declare 40 MiB, far below the size limit, so the refusal must come from
        // the sharing.
        shared.append({.name = QByteArray::number(100 + i), .content = QByteArray(1 << 20, '\0')});
    }
    // Two entries whose sizes each fit, but which together declare more than the limit.
    const QList<test_zip::Entry> huge{
        {.name = "a", .content = "a", .uncompressedSize = 0xFFFFFFF0},
        {.name = "b", .content = "b", .uncompressedSize = 0x10},
    };
    // The two declared sizes of the second archive add up to 4294967280 + 16 = 4294967296, which
    // would wrap to 0 in 32 bits; the message proves that the sum is kept wider.
    const struct {
        const char* what;
        QByteArray archive;
        QString message;
    } cases[] = {
        {"40 entries sharing one stream", sharingOneStream(test_zip::build(shared), 40, 3),
         "ZIP entries share their data"},
        {"declared sizes beyond the limit", test_zip::build(huge).bytes,
         "The ZIP archive would unpack to 4294967296 bytes, more than the 2147483648 allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = folders.path("staging");
        try {
            test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, c.archive), target, 60s));
            ADD_FAILURE() << "unpacked";
        } catch (const FormatError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.message);
        }
        EXPECT_TRUE(QDir(target).isEmpty());
    }
}

TEST(LocalZipExtractionTest, RefusesDataThatRunsIntoTheDirectory) {
    TempAppData folders;
    // The content is stored as 12 bytes, so a declared size of 40 claims 28 bytes of the
    // directory. Those bytes exist, so a check against the end of the file alone would not notice.
    auto zip = test_zip::build({{.name = "tool", .content = "tool content", .deflate = false}});
    // The declared compressed size reaches past the entry's data into the directory.
    test_zip::putUint32(zip.bytes, zip.directoryOffset + 20, 40);
    const QString target = folders.path("staging");
    try {
        test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, zip.bytes), target, 10s));
        ADD_FAILURE() << "unpacked";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "ZIP entry data runs into the central directory: tool");
    }
    EXPECT_FALSE(QFile::exists(target + "/tool"));
}

}  // namespace
