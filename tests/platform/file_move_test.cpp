// Moving a finished file to a name that must not be taken, over real files, on one file system
// and to another one.

#include "platform/file_move.h"

#include "support/full_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileMoveTest : public ::testing::Test {
protected:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    QString path(const QString& relative) const { return QDir(root.path()).filePath(relative); }

    // What a move to `target`, where the user keeps a file (or a link) of that name, leaves.
    void expectTheTakenNameKept(const QString& target) {
        const QString made = path(QStringLiteral("made.mp4"));
        write(made, "made");
        EXPECT_EQ(FileMove::withoutReplacing(made, target), FileMove::Outcome::targetTaken);
        EXPECT_EQ(read(made), "made");
    }

    QTemporaryDir root;
};

TEST_F(FileMoveTest, MovesToAFreeNameAndNeverOverATakenOne) {
    const QString made = path(QStringLiteral("made.mp4"));
    write(made, "made");
    EXPECT_EQ(FileMove::withoutReplacing(made, path(QStringLiteral("placed.mp4"))), FileMove::Outcome::moved);
    EXPECT_FALSE(QFile::exists(made));
    EXPECT_EQ(read(path(QStringLiteral("placed.mp4"))), "made");

    const QString kept = path(QStringLiteral("kept.mp4"));
    write(kept, "the user's own");
    expectTheTakenNameKept(kept);
    EXPECT_EQ(read(kept), "the user's own");
    // A link there is taken too, also one that leads nowhere.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("link.mp4"))));
    expectTheTakenNameKept(path(QStringLiteral("link.mp4")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.mp4"))).isSymLink());
}

// To another file system the file is copied as a new file: a name taken there stays as it is.
TEST_F(FileMoveTest, MovesToAnotherFileSystemAndNeverOverATakenName) {
    const QString other = path(QStringLiteral("other"));
    FullFileSystem fileSystem(other, 1024 * 1024);
    if (!fileSystem.mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(fileSystem);
    }
    const QString made = path(QStringLiteral("made.mp4"));
    const QByteArray bytes(300 * 1024, 'x');
    write(made, bytes);
    EXPECT_EQ(FileMove::withoutReplacing(made, QDir(other).filePath(QStringLiteral("placed.mp4"))),
              FileMove::Outcome::moved);
    EXPECT_FALSE(QFile::exists(made));
    EXPECT_EQ(read(QDir(other).filePath(QStringLiteral("placed.mp4"))), bytes);

    const QString kept = QDir(other).filePath(QStringLiteral("kept.mp4"));
    write(kept, "the user's own");
    expectTheTakenNameKept(kept);
    EXPECT_EQ(read(kept), "the user's own");
}

}  // namespace
