#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

namespace test_support {

// Whether the suite runs in continuous integration (the variable CI is set, as .ci/run sets it),
// where every program the tests use is installed.
inline bool inContinuousIntegration() {
    return !qEnvironmentVariableIsEmpty("CI");
}

}  // namespace test_support

// Ends a test that needs what this machine lacks (`why` says what, as a stream of values):
// skipped on a developer's machine, failed in continuous integration, where a skip would hide the
// test for good.
#define END_FOR_MISSING(why)                             \
    do {                                                 \
        if (::test_support::inContinuousIntegration()) { \
            GTEST_FAIL() << why << ", and CI needs it";  \
        }                                                \
        GTEST_SKIP() << why;                             \
    } while (false)

// Ends a test that needs `program`, which this machine lacks.
#define END_FOR_MISSING_PROGRAM(program) END_FOR_MISSING(program << " is not installed")
