/*
 * Mounts a size-limited tmpfs over a folder, fills it by appending to a filler file until a write
 * fails, and gives pages back by shortening or removing that file. When the constructor fails, it
 * keeps the reason as text and leaves the object unmounted, so a test must check mounted() before
 * fill(), which would otherwise write to whatever disk holds the folder.
 */
#include "support/full_file_system.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

FullFileSystem::FullFileSystem(const QString& folder, qint64 bytes)
    : _folder(QDir(folder).absolutePath()), _filler(QDir(_folder).filePath(QStringLiteral("filler"))) {
    if (!QDir().mkpath(_folder)) {
        _failure = QStringLiteral("cannot make ") + _folder;
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tavrane-test", QFile::encodeName(_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        _failure = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    _mounted = true;
}

FullFileSystem::~FullFileSystem() {
    // MNT_DETACH takes the mount out of the tree even while a file in it is still open, where a
    // plain unmount would fail with EBUSY.
    if (_mounted) {
        ::umount2(QFile::encodeName(_folder).constData(), MNT_DETACH);
    }
}

qint64 FullFileSystem::freeBytes() const {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(_folder).constData(), &status) != 0) {
        return -1;
    }
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

void FullFileSystem::fill(qint64 sparePages) {
    const int descriptor =
        ::open(QFile::encodeName(_filler).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return;
    }
    const QByteArray page(pageSize, 'f');
    while (::write(descriptor, page.constData(), size_t(page.size())) > 0) {
    }
    // Pages given back by shortening the filler are free again at once on a tmpfs.
    const off_t filled = ::lseek(descriptor, 0, SEEK_END);
    // With 64 pages written and sparePages at 2, the filler goes from 262144 to 253952 bytes;
    // asking for more pages than were written cuts it to 0, not below.
    if (::ftruncate(descriptor, qMax<off_t>(0, filled - off_t(sparePages * pageSize))) != 0) {
        _failure = QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(descriptor);
}

void FullFileSystem::makeRoom() {
    QFile::remove(_filler);
}

void expectNoSpaceFailure(const std::function<void()>& write) {
    try {
        write();
        ADD_FAILURE() << "written on a full file system";
    } catch (const FileSystemError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << e.what();
    }
}
