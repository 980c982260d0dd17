#pragma once

#include <string>

// The one fault the taken-over open functions (failed_open.cpp) carry out: the `nth` open of the
// file at `path` after `arm` fails with `error`.
namespace failed_open {

void arm(const std::string& path, int error, int nth);
void disarm();
// The opens of the file seen since `arm`, the failed one included.
int opens();

}  // namespace failed_open
