#include "shared/utils/serial_gate.h"

#include "support/await.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Enters the gate, notes the entry and leaves at once.
QCoro::Task<> enterAndLeave(SerialGate& gate, QStringList& entries, QString name) {
    const SerialGate::Pass pass = co_await gate.enter();
    entries << name;
}

// Callers enter in the order they called: a caller that arrives after the section was handed to
// a waiter, but before that waiter has resumed, does not slip in ahead of it.
TEST(SerialGate, ACallerArrivingWhileAWaiterResumesQueuesBehindIt) {
    SerialGate gate;
    QStringList entries;
    std::optional<SerialGate::Pass> holder(test_support::await(gate.enter()));
    auto waiter = enterAndLeave(gate, entries, QStringLiteral("waiter"));
    EXPECT_TRUE(entries.isEmpty());

    holder.reset();  // the waiter is let in; it resumes on a later pass of the event loop
    auto latecomer = enterAndLeave(gate, entries, QStringLiteral("latecomer"));
    test_support::await(std::move(waiter));
    test_support::await(std::move(latecomer));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("waiter"), QStringLiteral("latecomer")}));
    EXPECT_FALSE(gate.busy());
}

TEST(SerialGate, WaitersEnterOneAtATimeInTheirOrder) {
    SerialGate gate;
    QStringList entries;
    std::optional<SerialGate::Pass> holder(test_support::await(gate.enter()));
    std::vector<QCoro::Task<>> waiting;
    for (const char* name : {"a", "b", "c"}) {
        waiting.push_back(enterAndLeave(gate, entries, QString::fromLatin1(name)));
    }
    EXPECT_TRUE(gate.busy());
    holder.reset();
    for (QCoro::Task<>& task : waiting) {
        test_support::await(std::move(task));
    }
    EXPECT_EQ(entries, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(gate.busy());
}

}  // namespace
