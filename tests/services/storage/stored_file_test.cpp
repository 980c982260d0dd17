#include "services/storage/stored_file.h"
#include "shared/utils/app_errors.h"
#include "support/await.h"
#include "support/full_file_system.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

// The new content goes to a new file that is renamed over the old one: a second name of the old
// file keeps the old content whole, so at no moment was the old file half rewritten.
TEST(StoredFile, WriteReplacesTheFileThroughARename) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    const QString second = data.path(QStringLiteral("second-name"));
    StoredFile::write(path, "old content");
    std::filesystem::create_hard_link(path.toStdString(), second.toStdString());

    StoredFile::write(path, "new");

    EXPECT_EQ(test_support::readFile(path), "new");
    EXPECT_EQ(test_support::readFile(second), "old content");
    EXPECT_EQ(QDir(data.root()).entryList({QStringLiteral("doc*")}, QDir::Files),
              QStringList{QStringLiteral("doc.json")});
}

// A write killed before its rename leaves its temporary file behind; the next start removes it.
// The user's own copies beside the file, whatever their names, stay.
TEST(StoredFile, TheTemporaryFileOfAKilledWriteIsRemovedAtTheNextStart) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(data.root()).constData(), IN_CREATE), 0);
    StoredFile::write(path, "new");
    QStringList created;  // the file itself arrives by the rename, not as a creation
    alignas(inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        created << QFile::decodeName(event->name);
        at += ssize_t(sizeof(inotify_event) + event->len);
    }
    ::close(watch);
    ASSERT_EQ(created.size(), 1);

    const QString leftover = data.path(created.first());
    const QStringList usersCopies{path + QStringLiteral(".backup"), path + QStringLiteral(".before")};
    for (const QString& file : QStringList{leftover} + usersCopies) {
        test_support::writeFile(file, "a full copy");
    }
    EXPECT_EQ(StoredFile::prepare(path), 1);
    EXPECT_FALSE(QFile::exists(leftover)) << leftover.toStdString();
    for (const QString& file : usersCopies) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
}

TEST(StoredFile, AFailedWriteThrowsAndCreatesNothing) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("missing-folder/doc.json"));
    EXPECT_THROW(StoredFile::write(path, "x"), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(data.path(QStringLiteral("missing-folder"))));
    EXPECT_THROW(StoredFile::read(path), std::runtime_error);
}

TEST(StoredFile, DamagedFilesAreSetAsideUnderFreshNames) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    const auto reject = [](const QByteArray& bytes) {
        if (bytes != "good") {
            throw std::runtime_error("damaged");
        }
    };

    EXPECT_EQ(StoredFile::setAsideIfDamaged(path, reject), std::nullopt);  // no file
    StoredFile::write(path, "good");
    EXPECT_EQ(StoredFile::setAsideIfDamaged(path, reject), std::nullopt);
    EXPECT_EQ(test_support::readFile(path), "good");

    StoredFile::write(path, "first");
    const auto first = StoredFile::setAsideIfDamaged(path, reject);
    StoredFile::write(path, "second");
    const QString second = StoredFile::setAside(path);

    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->startsWith(path + QStringLiteral(".damaged-")));
    EXPECT_TRUE(second.startsWith(path + QStringLiteral(".damaged-")));
    EXPECT_NE(*first, second);
    EXPECT_EQ(test_support::readFile(*first), "first");
    EXPECT_EQ(test_support::readFile(second), "second");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(StoredFile::setAside(path), std::runtime_error);

    // More than any stored document: not one of them.
    test_support::writeFile(path, QByteArray(StoredFile::documentLimit + 1, ' '));
    EXPECT_TRUE(StoredFile::setAsideIfDamaged(path, [](const QByteArray&) {}).has_value());
}

// A file that cannot be opened may hold all the user had: it is not damaged. It stays where it
// is, and the write meant to follow is refused with the reason, whatever its content.
TEST(StoredFile, AFileThatCannotBeOpenedIsNeitherSetAsideNorWrittenOver) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    StoredFile::write(path, "everything the user had");
    for (const test_support::UnopenableFile& c : test_support::unopenableFiles()) {
        SCOPED_TRACE(c.what);
        try {
            const auto prevented = c.prevent(path);
            const auto kept =
                StoredFile::setAsideIfDamaged(path, [](const QByteArray&) { throw std::runtime_error("damaged"); });
            ADD_FAILURE() << "the file was taken as " << (kept ? "damaged" : "intact");
        } catch (const FileSystemError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.reason))) << e.what();
        }
        EXPECT_EQ(test_support::readFile(path), "everything the user had");
        EXPECT_TRUE(StoredFile::setAsideCopies(path).isEmpty());
    }
}

// On a full file system a write fails loudly, naming the cause, and the stored file keeps its
// old content: not the empty file Qt's buffered save installed when the bytes met the full disk
// only in its commit, nor the first page of a document cut at the end of the free space.
TEST(StoredFile, AWriteOnAFullFileSystemFailsAndKeepsTheOldFile) {
    TempAppData data;
    FullFileSystem disk(data.path(QStringLiteral("disk")));
    if (!disk.mounted()) {
        END_WITHOUT_FULL_FILE_SYSTEM(disk);
    }
    const QString path = data.path(QStringLiteral("disk/doc.json"));
    const QByteArray old = "{\"kept\": true}";
    struct Case {
        const char* what;
        qsizetype size;
        qint64 sparePages;
    };
    const Case cases[] = {
        {"a small document, which Qt buffers", 100, 0},
        {"a document one page longer than the room left", 4217, 1},
        {"a document of many pages", 64 * 1024, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredFile::write(path, old);
        disk.fill(c.sparePages);
        expectNoSpaceFailure([&] { StoredFile::write(path, QByteArray(c.size, 'n')); });
        EXPECT_EQ(test_support::readFile(path), old);
        EXPECT_EQ(QDir(data.path(QStringLiteral("disk"))).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("doc.json"), QStringLiteral("filler")}))
            << "a temporary copy was left";
        disk.makeRoom();
        StoredFile::write(path, QByteArray(c.size, 'n'));
        EXPECT_EQ(test_support::readFile(path), QByteArray(c.size, 'n')) << "the same write once there is room";
    }
}

// Nothing is written that its reader would refuse: a document past the read limit fails before
// a byte is written, and the old file stays.
TEST(StoredFile, ADocumentPastTheReadLimitIsNotWritten) {
    TempAppData data;
    const QString path = data.path(QStringLiteral("doc.json"));
    StoredFile::write(path, "old");
    EXPECT_THROW(StoredFile::write(path, QByteArray(StoredFile::documentLimit + 1, 'x')), FileSystemError);
    EXPECT_EQ(test_support::readFile(path), "old");
    StoredFile::write(path, QByteArray(StoredFile::documentLimit, 'x'));
    EXPECT_EQ(StoredFile::read(path).size(), StoredFile::documentLimit) << "what is written is read back";
}

namespace {

// Whether the process sleeps in opening a file: a writer opening a FIFO waits there until a
// reader opens it. Read from the kernel's record of the process, so a writer that was released
// and is about to go on no longer counts, whether it has run since or not.
bool sleepsInOpening(qint64 pid) {
    const QByteArray stat = test_support::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const QByteArray state = stat.mid(stat.lastIndexOf(')') + 2, 1);
    const QByteArray call = test_support::readFile(QStringLiteral("/proc/%1/syscall").arg(pid)).split(' ').first();
    return state == "S" && (call == QByteArray::number(SYS_openat) || call == QByteArray::number(SYS_open));
}

}  // namespace

// Only regular files are read: a FIFO (here with a program writing into it) or a device, both
// of which report a size of nothing, is refused before a byte is read, and a FIFO without a
// writer does not hold the reader up. A refused FIFO is not even opened: that would release the
// writer waiting on it. A link to a regular file is read.
TEST(StoredFile, OnlyRegularFilesAreRead) {
    TempAppData data;
    const QString fifo = data.path(QStringLiteral("backup.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '{}' > \"$0\""), fifo});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(test_support::waitUntil([&] { return sleepsInOpening(writer.processId()); }));
    EXPECT_THROW(StoredFile::read(fifo), FileSystemError);
    EXPECT_TRUE(sleepsInOpening(writer.processId())) << "the writer was released";
    writer.kill();
    writer.waitForFinished();
    EXPECT_THROW(StoredFile::read(fifo), FileSystemError) << "no writer";

    const QString device = data.path(QStringLiteral("device.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    EXPECT_THROW(StoredFile::read(device), FileSystemError);
    EXPECT_THROW(StoredFile::read(data.root()), FileSystemError) << "a folder";

    const QString regular = data.path(QStringLiteral("doc.json"));
    const QString link = data.path(QStringLiteral("link.json"));
    StoredFile::write(regular, "{}");
    ASSERT_TRUE(QFile::link(regular, link));
    EXPECT_EQ(StoredFile::read(link), "{}");
}
