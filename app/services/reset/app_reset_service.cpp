/*
 * Carries out a reset in a fixed order: database, accounts, preferences, log, then the folders and
 * files on disk. The steps come in as functions, which `operationsOver` binds to the real
 * services. Paths are compared by their `PathKey` form, and the kept folder is spared by walking
 * down to it and deleting what lies beside the way. Each deletion is retried a few times, and the
 * first one that still fails ends the run.
 */
#include "services/reset/app_reset_service.h"

#include "platform/folder_listing.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/download_path/download_temp_folder.h"
#include "services/storage/preference_file.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/path_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <qcoro/qcorotimer.h>

namespace {

// Whether nothing, not even a link, is at `path`. Throws when that cannot be checked: what may be
// there is never taken for removed.
bool isAbsent(const QString& path) {
    // The link test looks at the link itself, so a link whose target is gone still counts as
    // present.
    return !QFileInfo(path).isSymLink() && !FilePresence::exists(path);
}

// Removes one entry without following links: a folder with its content, a link itself (never
// its target), anything else as a file. A missing entry is no error. Throws with the reason.
void removeEntry(const QString& path) {
    const QFileInfo info(path);
    if (isAbsent(path)) {
        return;
    }
    // A link or junction to a folder also reports `isDir`, and removing it recursively would
    // delete the content of its target.
    if (info.isDir() && !info.isSymLink() && !info.isJunction()) {
        if (!QDir(path).removeRecursively()) {
            throw FileSystemError(QStringLiteral("Could not delete the folder ") + path);
        }
        return;
    }
    QFile file(path);
    if (!file.remove()) {
        // A Windows junction is a folder to the file API.
        if (!(info.isJunction() && QDir().rmdir(path))) {
            throw FileSystemError(QStringLiteral("Could not delete ") + path + QStringLiteral(": ") +
                                  file.errorString());
        }
    }
}

}  // namespace

AppResetService::AppResetService(Operations operations) : _operations(std::move(operations)) {}

AppResetService::Operations AppResetService::operationsOver(DatabaseService& database, CookieStorageService& accounts,
                                                            std::function<AppResetLocations()> locations) {
    // The lambdas hold references, so the database and the account storage must outlive the
    // returned operations. The values fill the struct in the order its fields are declared.
    return {
        std::move(locations),
        [&database] { return database.close(); },
        [&accounts] { return accounts.clearAll(); },
        clearAllPreferences,
    };
}

QCoro::Task<> AppResetService::clearAllPreferences() {
    std::shared_ptr<PreferenceFile> store = StorageService::store();
    if (!store) {
        // With no store open in this run, the file at the default path is opened, so that saved
        // preferences are cleared all the same.
        store = PreferenceFile::open(PreferenceFile::defaultPath());
    }
    bool cleared = true;
    try {
        store->clear();
        // Read back so that the key check below judges what was saved, not just the emptied
        // memory.
        store->reload();
    } catch (const std::exception& e) {
        AppLogger::error(QStringLiteral("Could not clear the preference store"), AppLogger::describe(e));
        cleared = false;
    }
    if (!cleared || !store->keys().isEmpty()) {
        throw StateError(QStringLiteral("Could not clear application preferences."));
    }
    co_return;
}

QCoro::Task<> AppResetService::reset(const QString& folderToKeep) {
    _removedAnything = false;
    co_await _operations.closeDatabase();
    // Set before the accounts are cleared, since that step may delete some of them and then fail.
    // A database that would not close leaves it false, as nothing has been removed by then.
    _removedAnything = true;
    co_await _operations.clearAccounts();
    co_await _operations.clearPreferences();
    // The log file lies in a removed folder, and an open file cannot be deleted on Windows.
    AppLogger::close();
    // `co_await` is not allowed inside a catch block, so the error is kept here and the log is
    // reopened after the block. Then the error goes on to the caller.
    std::exception_ptr failure;
    try {
        co_await removeLocations(folderToKeep);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await AppLogger::initialize();
        std::rethrow_exception(failure);
    }
}

QStringList AppResetService::remainingLocations() const {
    const AppResetLocations locations = _operations.resolveLocations();
    QStringList remaining;
    for (const QString& path : locations.directories + locations.files) {
        bool absent = false;
        try {
            // A path that cannot be checked leaves `absent` false and is therefore reported as
            // remaining.
            absent = isAbsent(path);
        } catch (const FileSystemError&) {
            // Not known to be gone.
        }
        if (!absent && !remaining.contains(path)) {
            remaining << path;
        }
    }
    return remaining;
}

QCoro::Task<> AppResetService::removeLocations(const QString& folderToKeep) {
    const AppResetLocations locations = _operations.resolveLocations();
    // A blank folder name means that nothing is kept.
    const bool keeping = !folderToKeep.trimmed().isEmpty();
    const std::optional<QString> keptKey = keeping ? std::optional<QString>(PathKey::of(folderToKeep)) : std::nullopt;

    QSet<QString> handled;
    for (const QString& folder : locations.directories) {
        const QString key = PathKey::of(folder);
        // Both loops share this set, so a location listed twice, even in two spellings with the
        // same key, is handled once.
        if (handled.contains(key)) {
            continue;
        }
        handled.insert(key);
        // Named before the await: g++ 12 mishandles temporaries made inside a co_await.
        const std::optional<QString> keptInside =
            keptKey && PathKey::isWithin(*keptKey, key) ? keptKey : std::optional<QString>();
        co_await deleteDirectory(folder, keptInside);
    }
    for (const QString& file : locations.files) {
        const QString key = PathKey::of(file);
        if (handled.contains(key)) {
            continue;
        }
        handled.insert(key);
        // A listed file inside the kept folder is spared. The first argument is the inner path,
        // the second the folder around it.
        if (keptKey && PathKey::isWithin(key, *keptKey)) {
            continue;
        }
        co_await deleteWithRetry(file);
    }
    if (keeping) {
        // The download engine's unfinished files; a "temp" folder the user made stays.
        const QString temp = DownloadTempFolder::pathFor(folderToKeep);
        if (DownloadTempFolder::isApplicationMade(temp)) {
            co_await deleteWithRetry(temp);
        }
    }
}

QCoro::Task<> AppResetService::deleteDirectory(const QString& folder, const std::optional<QString>& keptKey) {
    const QFileInfo info(folder);
    if (isAbsent(folder)) {
        co_return;
    }
    const QString key = PathKey::of(folder);
    // Taken only when the kept folder lies somewhere below this one. With D:/Data/Media/Videos
    // kept and D:/Data given, everything in D:/Data but Media is deleted, then everything in Media
    // but Videos.
    if (keptKey && PathKey::isStrictlyWithin(*keptKey, key) && info.isDir() && !info.isSymLink()) {
        // Named before the loop's awaits: a listing that fails stops the reset, which says so.
        const QFileInfoList entries = FolderListing::entriesIn(folder);
        for (const QFileInfo& entry : entries) {
            const QString entryKey = PathKey::of(entry.filePath());
            // Must come before the deletions below: this entry is the kept folder itself or lies
            // in it.
            if (PathKey::isWithin(entryKey, *keptKey)) {
                continue;
            }
            const QString entryPath = entry.filePath();
            if (entry.isDir() && !entry.isSymLink() && PathKey::isStrictlyWithin(*keptKey, entryKey)) {
                co_await deleteDirectory(entryPath, keptKey);
            } else {
                co_await deleteWithRetry(entryPath);
            }
        }
        // The folder itself stays, because it still holds the kept one.
        co_return;
    }
    // The strict test above does not cover the kept folder itself, which would otherwise be
    // deleted whole here.
    if (keptKey && *keptKey == key) {
        co_return;
    }
    co_await deleteWithRetry(folder);
}

QCoro::Task<> AppResetService::deleteWithRetry(const QString& path) {
    QString lastError;
    for (int attempt = 1; attempt <= deleteAttempts; ++attempt) {
        try {
            removeEntry(path);
            // An entry that is already missing also ends here, so one that vanishes between two
            // attempts counts as removed.
            co_return;
        } catch (const std::exception& e) {
            lastError = AppLogger::describe(e);
        }
        if (attempt < deleteAttempts) {
            // The waits grow: 80 ms after the first failure and 160 ms after the second. None
            // follows the last attempt.
            co_await QCoro::sleepFor(retryStep * attempt);
        }
    }
    // The count in this text is written out, so it has to change together with `deleteAttempts`.
    throw FileSystemError(QStringLiteral("Could not remove app data after 3 attempts: ") + lastError, path);
}
