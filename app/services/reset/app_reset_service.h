#pragma once

#include "services/reset/app_reset_locations.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class CookieStorageService;
class DatabaseService;

// Returns the application to the state of a first start: closes the database, deletes the
// stored accounts, empties the preference store and removes every folder and file the
// application keeps data in. The download folder the caller names is spared with its media;
// only the temporary folder the application made inside it goes.
class AppResetService {
public:
    struct Operations {
        std::function<AppResetLocations()> resolveLocations;
        std::function<QCoro::Task<>()> closeDatabase;
        std::function<QCoro::Task<>()> clearAccounts;
        std::function<QCoro::Task<>()> clearPreferences;
    };

    static constexpr int deleteAttempts = 3;
    static constexpr std::chrono::milliseconds retryStep{80};

    explicit AppResetService(Operations operations);

    // The application's reset: closes `database`, clears `accounts` and the preference store, and
    // removes what `locations` names.
    static Operations operationsOver(DatabaseService& database, CookieStorageService& accounts,
                                     std::function<AppResetLocations()> locations = AppResetLocations::resolveDefault);

    // Fails with the first error; what was removed before it stays removed.
    QCoro::Task<> reset(const QString& folderToKeep);
    // Whether the last reset got as far as removing data (the stored accounts on): the run can
    // then not go on over what it had, whatever was left.
    bool removedAnything() const { return _removedAnything; }
    // The folders and files a reset removes that are still there (after a failed reset: what
    // remains to be removed by hand or by another reset).
    QStringList remainingLocations() const;

    // Empties the preference store and reads it back; fails with a StateError when a key is left.
    static QCoro::Task<> clearAllPreferences();

private:
    QCoro::Task<> removeLocations(const QString& folderToKeep);
    QCoro::Task<> deleteDirectory(const QString& folder, const std::optional<QString>& keptKey);
    QCoro::Task<> deleteWithRetry(const QString& path);

    Operations _operations;
    bool _removedAnything = false;
};
