// QtTest's waits for a window and for a signal, within the tests' patient limit
// (support/await.h): a busy display server maps a window late, a busy machine draws late.
#pragma once

#include "support/await.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace test_support {

// Until the window is shown on its screen.
inline bool waitForExposed(QWindow* window) {
    return QTest::qWaitForWindowExposed(window, int(patient(std::chrono::seconds(5)).count()));
}

inline bool waitForExposed(QWidget* widget) {
    return QTest::qWaitForWindowExposed(widget, int(patient(std::chrono::seconds(5)).count()));
}

// Until the window has the keyboard.
inline bool waitForActive(QWindow* window) {
    return QTest::qWaitForWindowActive(window, int(patient(std::chrono::seconds(5)).count()));
}

// Until the spied signal comes once more.
inline bool waitForSignal(QSignalSpy& spy, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return spy.wait(int(patient(limit).count()));
}

}  // namespace test_support
