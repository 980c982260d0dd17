#pragma once

#include <string>

// The one fault the taken-over C library functions (failed_open.cpp) carry out: the `nth` open,
// or the `nth` check (access, stat, statx), of the file at `path` after `arm` fails with
// `error`; a lasting fault fails that one and every one after it.
namespace failed_open {

enum class Calls { opens, checks };

void arm(const std::string& path, int error, int nth, Calls calls = Calls::opens, bool lasting = false);
void disarm();
// The calls of the kind armed on the file seen since `arm`, the failed ones included.
int seen();

}  // namespace failed_open
