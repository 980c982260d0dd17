#pragma once

#include <exception>

namespace NetworkFailure {

// Whether a request came to nothing for the network: no connection (refused, unknown host, broken
// off), no answer in time, or an answer other than the one asked for. A failure of anything else
// (a file, a check of what arrived) is not the network's.
bool isUnreachable(const std::exception_ptr& failure);

}  // namespace NetworkFailure
