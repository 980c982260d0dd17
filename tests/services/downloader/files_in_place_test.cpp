// What lay in a run's folder before the run, over a real folder.

#include "services/downloader/files_in_place.h"

#include "shared/utils/app_errors.h"
#include "support/failed_listing/failed_listing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using test_support::FailedListing;

class FilesInPlaceTest : public ::testing::Test {
protected:
    void add(const QString& name) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
    const QString folder = root.path();
};

// Every entry there counts, hidden ones too, whatever the spelling of its path; what comes
// afterwards does not.
TEST_F(FilesInPlaceTest, HoldsWhatWasThereAndNothingThatCameLater) {
    add(QStringLiteral("clip [x] [18].mp4"));
    add(QStringLiteral(".clip.mp4.part"));
    const FilesInPlace before = FilesInPlace::in(folder);
    add(QStringLiteral("new.mp4"));

    EXPECT_TRUE(before.holds(QDir(folder).filePath(QStringLiteral("clip [x] [18].mp4"))));
    EXPECT_TRUE(before.holds(folder + QStringLiteral("//sub/../clip [x] [18].mp4")));
    EXPECT_TRUE(before.holds(QDir(folder).filePath(QStringLiteral(".clip.mp4.part"))));
    EXPECT_FALSE(before.holds(QDir(folder).filePath(QStringLiteral("new.mp4"))));
    EXPECT_FALSE(before.holds(QDir(folder).filePath(QStringLiteral("clip [x] [18] (copy 2).mp4"))));
}

// A listing that fails is no empty folder: every file there would look new, made by the run.
TEST_F(FilesInPlaceTest, AFolderThatCannotBeListedIsAFailure) {
    add(QStringLiteral("clip.mp4"));
    for (const FailedListing::Stage stage : {FailedListing::Stage::opening, FailedListing::Stage::reading}) {
        const FailedListing failing(folder, EIO, stage);
        EXPECT_THROW(FilesInPlace::in(folder), FileSystemError);
        EXPECT_EQ(failing.failures(), 1);
    }
}

}  // namespace
