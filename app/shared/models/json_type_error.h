#pragma once

#include "shared/utils/app_errors.h"

#include <QString>

// A stored or imported JSON document holds a value of the wrong JSON type. Records that read
// strictly throw it instead of coercing or repairing the value; the caller decides what a
// failed read means (an empty preset list, a refused import).
class JsonTypeError : public FormatError {
public:
    // `what` names the offending key and the JSON type it must have.
    JsonTypeError(const QString& key, const QString& expected)
        : FormatError(QStringLiteral("type error: \"") + key + QStringLiteral("\" must be ") + expected) {}
};
