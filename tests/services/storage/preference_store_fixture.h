#pragma once

#include "services/storage/storage_service.h"
#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

// Fresh user folders, a log at level trace to read records back from, and an opened preference
// store; everything is put back afterwards.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _appData = std::make_unique<TempAppData>();
        test_support::await(AppLogger::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
    }

    void TearDown() override {
        StorageService::setStore(nullptr);
        AppLogger::close();
        _appData.reset();
    }

    // Messages of the log records written so far, in order.
    QStringList logMessages() {
        QStringList result;
        for (const AppLogEntry& entry : test_support::await(AppLogger::getLogEntries())) {
            result << entry.message();
        }
        return result;
    }

    // Opens the store; its start-up sets the log level from the store, so trace is put back.
    void openStore() {
        test_support::await(StorageService::initialize());
        AppLogger::setCurrentLevel(LogLevel::trace);
    }

    StorageService& storage() { return StorageService::instance(); }

    test_support::KeptLogLevel _logLevel;
    std::unique_ptr<TempAppData> _appData;
};
