/*
 * Extracts on a pool thread while the caller's coroutine waits, and uses a shared flag to stop the
 * work when the limit passes.
 */
#include "platform/archive_unpacker.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/zip/local_zip_extraction.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>
#include <memory>

#include "shared/utils/signal_wait.h"

namespace ArchiveUnpacker {

QCoro::Task<> unpack(const QString& archivePath, const QString& targetFolder, std::chrono::milliseconds limit) {
    // Inflating an archive of a hundred megabytes is too slow for the UI thread.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QFutureWatcher<std::exception_ptr> watcher;
    // The worker returns its exception as a value, null for success, so that it can be rethrown in
    // the awaiting coroutine.
    watcher.setFuture(QtConcurrent::run([archivePath, targetFolder, cancelled]() -> std::exception_ptr {
        try {
            LocalZipExtraction::extractAll(archivePath, targetFolder, *cancelled);
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }));
    if (!watcher.isFinished()) {
        const bool finished = co_await firstSignal(&watcher, &QFutureWatcher<std::exception_ptr>::finished, limit);
        if (!finished) {
            cancelled->store(true);
            // Waits for the worker to return, so that it no longer writes into the target folder
            // when the caller resumes. Its result still decides the outcome.
            watcher.waitForFinished();
        }
    }
    if (const std::exception_ptr failure = watcher.result()) {
        std::rethrow_exception(failure);
    }
}

}  // namespace ArchiveUnpacker
