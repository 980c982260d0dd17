/*
 * Mounts the path onto itself and remounts that bind read-only; the object's lifetime bounds the
 * mount.
 */
#include "support/read_only_mount.h"

#include <QFile>

#include <sys/mount.h>
#include <cerrno>
#include <cstring>

ReadOnlyMount::ReadOnlyMount(const QString& path) : _path(path) {
    const QByteArray native = QFile::encodeName(_path);
    if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
        _failure = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // A bind mount takes its flags only when it is mounted again.
    if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        // The text is taken before umount2, which may overwrite errno.
        _failure = QString::fromLocal8Bit(std::strerror(errno));
        ::umount2(native.constData(), MNT_DETACH);
        return;
    }
    // Set only after both steps, so the destructor never undoes a mount already undone here.
    _mounted = true;
}

ReadOnlyMount::~ReadOnlyMount() {
    if (_mounted) {
        ::umount2(QFile::encodeName(_path).constData(), MNT_DETACH);
    }
}
