/*
 * Builds the text of script errors and sorts host exceptions into program errors and recoverable
 * ones.
 */
#include "jarvel/js_error.h"

namespace jarvel {

JSError::JSError(QString message, QString stack) : message_(std::move(message)), stack_(std::move(stack)) {
    // Kept as a member because `what()` returns a pointer into it.
    text_ = toString().toUtf8();
}

QString JSError::toString() const {
    return stack_.isEmpty() ? message_ : message_ + QLatin1Char('\n') + stack_;
}

// range_error derives from runtime_error, so it needs its own test.
bool isProgramError(const std::exception& failure) {
    return dynamic_cast<const std::logic_error*>(&failure) != nullptr ||
           dynamic_cast<const std::range_error*>(&failure) != nullptr;
}

}  // namespace jarvel
