// The folder listing that knows when it failed, over real folders, with the listing's opening and
// its reading made to fail as a failing disk or a program out of descriptors makes them fail.

#include "platform/folder_listing.h"

#include "shared/utils/app_errors.h"
#include "support/failed_listing/failed_listing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using test_support::FailedListing;

class FolderListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& name : {QStringLiteral("clip.mp4"), QStringLiteral(".hidden")}) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("inner")));
    }
    static QStringList namesOf(const QFileInfoList& entries) {
        QStringList names;
        for (const QFileInfo& entry : entries) {
            names << entry.fileName();
        }
        names.sort();
        return names;
    }

    QTemporaryDir root;
    const QString folder = root.path();
};

TEST_F(FolderListingTest, GivesEveryEntryOfTheFolder) {
    EXPECT_EQ(namesOf(FolderListing::entriesIn(folder)),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("clip.mp4"), QStringLiteral("inner")}));
    const QString missing = QDir(folder).filePath(QStringLiteral("missing"));
    EXPECT_TRUE(FolderListing::entriesIn(missing, FolderListing::Missing::isEmpty).isEmpty());
    EXPECT_THROW(FolderListing::entriesIn(missing), FileSystemError);
    // A file is no folder, even where a missing folder counts as empty.
    EXPECT_THROW(
        FolderListing::entriesIn(QDir(folder).filePath(QStringLiteral("clip.mp4")), FolderListing::Missing::isEmpty),
        FileSystemError);
}

// A listing that fails at its opening or at a read of its entries is a failure that names the
// folder and the reason, never an empty or a cut list, also where a missing folder counts as
// empty; Qt's own listing answers an empty list for the same folder.
TEST_F(FolderListingTest, AListingThatFailsIsAFailure) {
    struct Case {
        const char* what;
        int error;
        FailedListing::Stage stage;
    };
    for (const Case& c : {Case{"opening, no free descriptor", EMFILE, FailedListing::Stage::opening},
                          Case{"opening, a failing disk", EIO, FailedListing::Stage::opening},
                          Case{"reading, a failing disk", EIO, FailedListing::Stage::reading}}) {
        const FailedListing failing(folder, c.error, c.stage);
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << c.what << ": the fault does not reach Qt's listing";
        try {
            FolderListing::entriesIn(folder, FolderListing::Missing::isEmpty);
            ADD_FAILURE() << c.what << ": the listing did not fail";
        } catch (const FileSystemError& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << text.toStdString();
        }
        EXPECT_EQ(failing.failures(), 2) << c.what;
    }
    EXPECT_EQ(FolderListing::entriesIn(folder).size(), 3) << "the fault outlived its guard";
}

}  // namespace
