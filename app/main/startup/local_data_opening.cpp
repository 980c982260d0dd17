/*
 * Pairs the name of each store with a function that opens it, and runs those functions strictly
 * one after another. Building the list opens nothing: a store's work begins when openLocalData()
 * calls its function. The log comes first, so that the failure of a later step can be written to
 * it.
 */
#include "main/startup/local_data_opening.h"

#include "main/app_services.h"
#include "services/cookies/cookie_storage_service.h"
#include "services/database/database_service.h"
#include "services/storage/presets_storage_service.h"
#include "services/storage/settings_storage_service.h"
#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"

QList<LocalDataStep> localDataSteps() {
    return {
        {QStringLiteral("its log file"), [] { return AppLogger::initialize(); }},
        {QStringLiteral("its preference store"), [] { return StorageService::initialize(); }},
        {QStringLiteral("its settings file"), [] { return AppServices::processWide().settingsFile->initialize(); }},
        {QStringLiteral("its presets file"), [] { return AppServices::processWide().presets->initialize(); }},
        {QStringLiteral("its YouTube accounts"), [] { return AppServices::processWide().accounts->initialize(); }},
        {QStringLiteral("its database engine"), [] { return DatabaseService::initialize(); }},
        {QStringLiteral("its database"), [] { return AppServices::processWide().database->database(); }},
    };
}

// The list is taken by value, so the coroutine owns its steps across every suspension.
QCoro::Task<std::optional<LocalDataFailure>> openLocalData(QList<LocalDataStep> steps) {
    for (const LocalDataStep& step : steps) {
        try {
            // The call stands inside the try along with the await: an exception thrown before a
            // task is returned also counts as this step's failure.
            co_await step.open();
        } catch (...) {
            const QString detail = AppLogger::describe(std::current_exception());
            AppLogger::error(QStringLiteral("Tavrane could not open ") + step.what, detail);
            co_return LocalDataFailure{step.what, detail};
        }
    }
    co_return std::nullopt;
}
