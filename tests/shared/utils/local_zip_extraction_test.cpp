#include "platform/archive_unpacker.h"
#include "shared/utils/zip/local_zip_extraction.h"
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
    EXPECT_EQ(test_support::readFile(target + "/docs/LICENSE.txt"), QByteArray("license"));
    EXPECT_TRUE(QFileInfo(target + "/empty").isFile());
}

TEST(LocalZipExtractionTest, RefusesEntriesThatLeaveTheTargetFolderBeforeWritingAnything) {
    TempAppData folders;
    for (const QByteArray name : {"../evil", "/etc/evil", "a/../../evil", "C:\\evil", "a\\..\\..\\evil", "..\\evil"}) {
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
        EXPECT_FALSE(QFile::exists(folders.path("evil"))) << name.data();
    }
}

TEST(LocalZipExtractionTest, CorruptEntriesFailAndLeaveNoFile) {
    TempAppData folders;
    const auto zip = test_zip::build({{.name = "tool", .content = QByteArray(5000, 't'), .crc = 99}});
    const QString target = folders.path("staging");
    EXPECT_THROW(test_support::await(ArchiveUnpacker::unpack(writeArchive(folders, zip.bytes), target, 10s)),
                 FormatError);
    EXPECT_FALSE(QFile::exists(target + "/tool"));
}

}  // namespace
