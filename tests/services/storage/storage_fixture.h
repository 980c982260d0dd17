#pragma once

#include "shared/log/app_logger.h"
#include "support/await.h"
#include "support/kept_log_level.h"
#include "support/temp_app_data.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

// A fresh data folder and an open log at the finest level for each storage test, so tests can
// look at the files and at what was reported.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppLogger::setCurrentLevel(LogLevel::trace);
        test_support::await(AppLogger::initialize());
    }

    void TearDown() override { AppLogger::close(); }

    // The messages logged at `level` so far, in order.
    QStringList logged(LogLevel level) {
        AppLogger::flush();
        QStringList messages;
        for (const AppLogEntry& entry : test_support::await(AppLogger::getLogEntries())) {
            if (entry.level() == level) {
                messages << entry.message();
            }
        }
        return messages;
    }

    QString dataFolder() const { return QDir(data.appData()).filePath(QStringLiteral("KovraDownloader")); }

    // The files of the data folder whose names start with `prefix`.
    QStringList filesStartingWith(const QString& prefix) const {
        return QDir(dataFolder()).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    }

    test_support::KeptLogLevel _logLevel;
    TempAppData data;
};
