#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Appends log lines to one file on a thread of its own, so that a slow disk never holds up the
// caller. Lines are written in the order they were handed over; rotation keeps the file under a
// size by moving it to the same name with ".1" appended. Whatever was handed over is written
// before the writer is destroyed. Both files are the user's alone (0600 on Linux).
class LogFileWriter {
public:
    explicit LogFileWriter(qint64 maxBytes);
    ~LogFileWriter();

    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Points the writer at `path` (after everything queued so far is written): rotates a file
    // that has already reached the size limit and counts the bytes of the one kept.
    // Throws FileSystemError when the file cannot be prepared.
    void open(const QString& path);
    // Writes what is queued, then lets go of the file; later lines are dropped until `open`.
    void close();
    bool isOpen() const;
    QString path() const;

    // Queues one line (with its line end). Dropped when no file is open.
    void append(QByteArray line);
    // Queues: empty the file, then write `firstLine`.
    void truncate(QByteArray firstLine);
    // Returns once everything queued so far is on disk.
    void drain();

private:
    void enqueue(std::function<void()> work, qint64 bytes);
    void run();
    void writeLine(const QByteArray& line);
    // The rotated file: the path with ".1" appended.
    QString previousPath() const;
    // Moves the file to the ".1" name and starts a fresh one; false (the file and its count kept)
    // when the move fails.
    bool rotate();

    const qint64 _maxBytes;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<std::function<void()>, qint64>> _queue;
    qint64 _queuedBytes = 0;
    bool _busy = false;
    bool _stopping = false;
    bool _open = false;
    QString _path;

    // Touched by the writer thread only, or by the caller while the queue is idle.
    QFile _file;
    qint64 _writtenBytes = 0;

    std::thread _thread;
};
