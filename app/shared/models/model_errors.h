#pragma once

#include <stdexcept>

// Failures of reading a stored record or document besides a value of the wrong JSON type
// (JsonTypeError). None of them is ever replaced by a default value.
namespace ModelErrors {

// A value of the right kind outside the range the record can hold.
class RangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that should hold JSON and does not.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ModelErrors
