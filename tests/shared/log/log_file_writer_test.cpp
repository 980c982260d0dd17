#include "shared/log/log_file_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMax = 2097152;

class LogFileWriterTest : public ::testing::Test {
protected:
    QString path() const { return QDir(_dir.path()).filePath(QStringLiteral("app_log.txt")); }
    QString previous() const { return path() + QStringLiteral(".1"); }

    void createFile(const QString& file, qint64 size, char fill = 'o') {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(size, fill));
    }

    static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    static QByteArray line(qint64 bytes) { return QByteArray(bytes - 1, 'n') + '\n'; }

    QTemporaryDir _dir;
};

TEST_F(LogFileWriterTest, AppendRotatesOnlyWhenTheFileWouldPassTheLimit) {
    createFile(path(), kMax - 52);
    LogFileWriter writer(kMax);
    writer.open(path());

    writer.append(line(60));
    writer.drain();
    EXPECT_EQ(read(previous()).size(), kMax - 52) << "the old content moves to .1";
    EXPECT_EQ(read(path()), line(60)) << "the fresh file holds only the new line";

    // Counter is now 60: filling up to exactly the limit does not rotate again.
    writer.append(line(kMax - 60));
    writer.drain();
    EXPECT_EQ(QFileInfo(path()).size(), kMax);
    EXPECT_EQ(read(previous()).size(), kMax - 52);
}

// At start-up a file that has reached the limit moves to .1 (replacing the older .1); one just
// below it stays and is written on.
TEST_F(LogFileWriterTest, StartupRotatesAFileOnlyOnceItReachedTheLimit) {
    for (const auto& [size, rotates] : {std::pair{kMax, true}, std::pair{kMax - 1, false}}) {
        createFile(path(), size, 'a');
        createFile(previous(), 10, 'z');
        {
            LogFileWriter writer(kMax);
            writer.open(path());
        }
        EXPECT_EQ(read(previous()), rotates ? QByteArray(size, 'a') : QByteArray(10, 'z')) << size;
        EXPECT_EQ(QFileInfo(path()).size(), rotates ? 0 : size) << size;
    }
}

TEST_F(LogFileWriterTest, ALineLongerThanTheLimitIsWrittenWholeIntoAFreshFile) {
    createFile(path(), 100);
    LogFileWriter writer(kMax);
    writer.open(path());
    writer.append(line(kMax + 1000));
    writer.drain();
    EXPECT_EQ(QFileInfo(path()).size(), kMax + 1000);
    EXPECT_EQ(QFileInfo(previous()).size(), 100);
}

// A folder in the place of the rotated file: it can be neither removed nor moved over.
TEST_F(LogFileWriterTest, AFailingRotationDropsTheLineAndKeepsTheFileUnderItsLimit) {
    createFile(path(), kMax - 52);
    ASSERT_TRUE(QDir(_dir.path()).mkpath(previous() + QStringLiteral("/held")));
    LogFileWriter writer(kMax);
    writer.open(path());

    for (int i = 0; i < 3; ++i) {
        writer.append(line(60));
    }
    writer.drain();
    EXPECT_EQ(QFileInfo(path()).size(), kMax - 52) << "every line that needed the move is lost";

    writer.append(line(52));
    writer.drain();
    EXPECT_EQ(QFileInfo(path()).size(), kMax) << "the count stayed: a line that fits is written";

    ASSERT_TRUE(QDir(previous()).removeRecursively());
    writer.append(line(60));
    writer.drain();
    EXPECT_EQ(read(previous()).size(), kMax) << "once the move works again, the file rotates";
    EXPECT_EQ(read(path()), line(60));
}

TEST_F(LogFileWriterTest, TruncateEmptiesTheFileAndKeepsThePreviousOne) {
    createFile(previous(), 7);
    LogFileWriter writer(kMax);
    writer.open(path());
    writer.append("before\n");
    writer.truncate("first\n");
    writer.append("after\n");
    writer.drain();
    EXPECT_EQ(read(path()), QByteArray("first\nafter\n"));
    EXPECT_EQ(QFileInfo(previous()).size(), 7);
}

TEST_F(LogFileWriterTest, DropsLinesWhileClosedAndWritesThemInOrderWhileOpen) {
    LogFileWriter writer(kMax);
    writer.append("dropped\n");
    writer.open(path());
    for (int i = 0; i < 1000; ++i) {
        writer.append(QByteArray::number(i) + '\n');
    }
    writer.close();
    writer.append("dropped too\n");
    const QList<QByteArray> lines = read(path()).split('\n');
    ASSERT_EQ(lines.size(), 1001);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(lines[i], QByteArray::number(i));
    }
}

TEST_F(LogFileWriterTest, OpenFailsWhenTheFileCannotBeCreated) {
    LogFileWriter writer(kMax);
    EXPECT_THROW(writer.open(QDir(_dir.path()).filePath(QStringLiteral("missing/folder/app_log.txt"))),
                 std::runtime_error);
    EXPECT_FALSE(writer.isOpen());
}

}  // namespace
