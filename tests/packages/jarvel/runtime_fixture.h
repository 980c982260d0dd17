/*
 * Gives each test its own script runtime, with eval for plain results and settle for scripts that
 * end in a promise. A derived SetUp must call this one before it touches the runtime.
 */
#pragma once

#include "jarvel/handle_promises.h"
#include "jarvel/js_ref.h"
#include "jarvel/quick_js_runtime2.h"
#include "support/await.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A runtime whose unhandled rejections are collected, made and disposed around each test.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<jarvel::QuickJsRuntime2>(
            [this](const jarvel::HostValue& reason) { rejections.push_back(reason.toText()); });
    }
    void TearDown() override {
        // The runtime ends here and not with the members: rejections is declared after it and so
        // destroyed first, while the runtime's callback still points to that list.
        runtime->dispose();
        runtime.reset();
    }

    jarvel::JsEvalResult eval(const QString& script) { return runtime->evaluate(script); }
    // The evaluation's promise, awaited.
    jarvel::JsEvalResult settle(const QString& script, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return test_support::await(jarvel::HandlePromises::handlePromise(*runtime, eval(script), limit));
    }

    std::unique_ptr<jarvel::QuickJsRuntime2> runtime;
    std::vector<QString> rejections;
};
