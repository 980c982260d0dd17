#pragma once

#include <string>

// The one fault the taken-over listing functions (failed_listing_fault.cpp) carry out: every
// listing of the folder at `path` after `arm` fails with `error`, at its opening or at its first
// read.
namespace failed_listing {

void arm(const std::string& path, int error, bool atOpening);
void disarm();
// The listings of the folder that failed since `arm`.
int failures();

}  // namespace failed_listing
