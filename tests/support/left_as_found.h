// Fails a test that leaves the process otherwise than it found it in what the tests after it in
// the same program rely on: the log's level and the working folder. ctest runs each test in a
// process of its own and never sees such a leftover; a developer running a program whole does,
// as a later test failing for no fault of its own.
#pragma once

#include <gtest/gtest.h>

namespace test_support {

class LeftAsFound : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    struct State;
    static State now();
    static State& found();
};

}  // namespace test_support
