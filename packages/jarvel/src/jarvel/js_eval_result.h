#pragma once

#include "jarvel/host_value.h"

#include <QString>

namespace jarvel {

// The outcome of one evaluation: the text form of the result (or of the error), the converted
// result (or the JSError), and whether the script threw.
struct JsEvalResult {
    QString text;
    HostValue value;
    bool isError = false;
};

}  // namespace jarvel
