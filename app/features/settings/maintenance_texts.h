#pragma once

#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

#include <QString>

#include <exception>

// The banner titles and failure wording that the settings screen's maintenance flows share, so
// that a failure reads alike whichever flow met it.
namespace maintenance_texts {

inline QString settingsTitle() {
    return QStringLiteral("Settings");
}

inline QString logsTitle() {
    return QStringLiteral("Application logs");
}

// A refused file is told in a sentence of its own; other failures follow what failed.
inline QString failureText(const QString& failed, const std::exception& error) {
    if (const auto* refusal = dynamic_cast<const RefusedInputError*>(&error)) {
        return refusal->message();
    }
    return failed + AppLogger::describe(error);
}

}  // namespace maintenance_texts
