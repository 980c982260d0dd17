/*
 * Hands log writes from calling threads to one writer thread through a queue of closures, each
 * carrying its byte count. One mutex guards the queue, the path and the flags, and one condition
 * variable signals every change to them. The writer thread touches the file without holding the
 * mutex, so open and close first drain the queue and only then use the file themselves. The size
 * limit is checked before each line is written, and a line that would pass it triggers rotation.
 */
#include "shared/log/log_file_writer.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/private_files.h"

#include <QDebug>
#include <QFileInfo>

namespace {
// How much may wait in memory before a caller is made to wait for the disk.
constexpr qint64 kMaxQueuedBytes = 8 * 1024 * 1024;
}  // namespace

// The thread starts here and may enter run() at once, so _thread has to stay the last member
// declared: the mutex, queue and flags are then already built.
LogFileWriter::LogFileWriter(qint64 maxBytes) : _maxBytes(maxBytes), _thread([this] { run(); }) {}

LogFileWriter::~LogFileWriter() {
    {
        std::unique_lock lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void LogFileWriter::open(const QString& path) {
    drain();
    std::lock_guard lock(_mutex);
    _file.close();
    _open = false;
    _path = path;
    _file.setFileName(path);
    // Files an older version made readable by others.
    PrivateFiles::restrictToOwner(path);
    PrivateFiles::restrictToOwner(previousPath());
    const QFileInfo info(path);
    // rotate() reopens the file itself when it succeeds, which is why the open below is skipped
    // for a file that is already open.
    if (info.exists() && info.size() >= _maxBytes) {
        rotate();
    }
    if (!_file.isOpen() &&
        !PrivateFiles::open(_file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        throw FileSystemError(_file.errorString());
    }
    _writtenBytes = _file.size();
    _open = true;
}

void LogFileWriter::close() {
    // Must come before the lock: drain() takes the same non-recursive mutex.
    drain();
    std::lock_guard lock(_mutex);
    _file.close();
    _open = false;
}

bool LogFileWriter::isOpen() const {
    std::lock_guard lock(_mutex);
    return _open;
}

QString LogFileWriter::path() const {
    std::lock_guard lock(_mutex);
    return _path;
}

void LogFileWriter::append(QByteArray line) {
    const qint64 bytes = line.size();
    enqueue([this, line = std::move(line)] { writeLine(line); }, bytes);
}

void LogFileWriter::truncate(QByteArray firstLine) {
    const qint64 bytes = firstLine.size();
    enqueue(
        [this, firstLine = std::move(firstLine)] {
            if (!_file.resize(0)) {
                qDebug().noquote() << "Failed to write to log file:" << _file.errorString();
                return;
            }
            _writtenBytes = 0;
            writeLine(firstLine);
        },
        bytes);
}

void LogFileWriter::drain() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void LogFileWriter::enqueue(std::function<void()> work, qint64 bytes) {
    std::unique_lock lock(_mutex);
    if (!_open) {
        return;
    }
    // Tests what is already queued, not the new item, so the total may pass the limit by one item.
    // A line larger than the whole limit is therefore still accepted once the queue has shrunk,
    // instead of waiting forever.
    _changed.wait(lock, [this] { return _queuedBytes < kMaxQueuedBytes; });
    _queue.emplace_back(std::move(work), bytes);
    _queuedBytes += bytes;
    lock.unlock();
    _changed.notify_all();
}

void LogFileWriter::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
            return;  // stopping, and everything handed over is written
        }
        // The item leaves the queue before the lock is released, as callers may add to the queue
        // during the write. _busy then tells drain() that an item is still being written although
        // the queue may look empty.
        auto [work, bytes] = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        work();
        lock.lock();
        _busy = false;
        _queuedBytes -= bytes;
        _changed.notify_all();
    }
}

void LogFileWriter::writeLine(const QByteArray& line) {
    // With a limit of 1000 and 990 bytes written, a line of 10 still fits and a line of 11 rotates
    // first.
    const qint64 bytes = line.size();
    // A rotation that fails loses the line rather than let the file grow past its limit: the
    // next line that would pass it tries the move again.
    if (_writtenBytes + bytes > _maxBytes && !rotate()) {
        return;
    }
    if (!_file.isOpen() || _file.write(line) != bytes) {
        qDebug().noquote() << "Failed to write to log file:" << _file.errorString();
        return;
    }
    _writtenBytes += bytes;
}

QString LogFileWriter::previousPath() const {
    return _path + QStringLiteral(".1");
}

bool LogFileWriter::rotate() {
    const QString previous = previousPath();
    _file.close();
    QString failure;
    // QFile::rename does not overwrite an existing target, so the earlier rotated file has to go
    // first.
    if (QFile::exists(previous) && !QFile::remove(previous)) {
        failure = QStringLiteral("cannot remove ") + previous;
    } else if (QFile::exists(_path) && !QFile::rename(_path, previous)) {
        failure = QStringLiteral("cannot rotate ") + _path;
    }
    // After a failed move the file stays the one written to, its count unchanged.
    if (!PrivateFiles::open(_file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qDebug().noquote() << "Failed to write to log file:" << _file.errorString();
        return false;
    }
    if (!failure.isEmpty()) {
        qDebug().noquote() << "Failed to write to log file:" << failure;
        return false;
    }
    _writtenBytes = 0;
    return true;
}
