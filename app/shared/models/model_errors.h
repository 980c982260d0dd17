#pragma once

#include "shared/utils/app_errors.h"

#include <string>

// Failures of reading a stored record or document besides a value of the wrong JSON type
// (JsonTypeError) and a text that should hold JSON and does not (FormatError). None of them is
// ever replaced by a default value.
namespace ModelErrors {

// A value of the right kind outside the range the record can hold.
class RangeError : public FormatError {
public:
    explicit RangeError(const std::string& what) : FormatError(QString::fromStdString(what)) {}
};

}  // namespace ModelErrors
