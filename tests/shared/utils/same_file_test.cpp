// Whether two paths name one file, over real files, folders and links.

#include "shared/utils/same_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Video"))));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Audio"))));
        for (const QString& name : {QStringLiteral("Video/clip.mp4"), QStringLiteral("Audio/clip.mp4")}) {
            QFile file(path(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(path(QStringLiteral("Video")), path(QStringLiteral("Linked"))));
    }
    QString path(const QString& relative) const { return QDir(_root.path()).filePath(relative); }

    QTemporaryDir _root;
};

// The same file reached by another spelling of its path, or through a linked folder, is the same
// file; a file of the same name in another folder is not; and a path that names nothing is no
// one's file, not even the same path twice (the file that was there went).
TEST_F(SameFileTest, ComparesTheFilesThePathsLeadTo) {
    const QString clip = path(QStringLiteral("Video/clip.mp4"));
    struct Case {
        const char* what;
        QString first;
        QString second;
        bool same;
    };
    const Case cases[] = {
        {"the same path", clip, clip, true},
        {"another spelling", clip, path(QStringLiteral("Audio/../Video//clip.mp4")), true},
        {"through a linked folder", clip, path(QStringLiteral("Linked/clip.mp4")), true},
        {"the same name elsewhere", clip, path(QStringLiteral("Audio/clip.mp4")), false},
        {"a path that names nothing, twice", path(QStringLiteral("Video/gone.mp4")),
         path(QStringLiteral("Video/gone.mp4")), false},
        {"a file and a path that names nothing", clip, path(QStringLiteral("Video/gone.mp4")), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameFile::of(c.first, c.second), c.same) << c.what;
        EXPECT_EQ(SameFile::of(c.second, c.first), c.same) << c.what << ", the other way round";
    }
}

}  // namespace
