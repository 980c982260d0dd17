// A screen reader for tests: it reaches an application through the real accessibility interface
// (AT-SPI, through tests/support/atspi_client.py) and acts on it as an assistive technology does.
// The application may live in the test's own process: every wait spins the event loop, so the
// application answers while the test waits.
//
// It needs what a desktop with a screen reader has: a session bus with the AT-SPI bus launcher on
// it and a display (tests/support/with_screen_reader sets both up around a test program).
#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace test_support {

class ScreenReader {
public:
    // Reaches the application of that name (a Qt program's name is its executable's).
    explicit ScreenReader(const QString& applicationName);
    ~ScreenReader();

    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Whether the application was found on the accessibility bus; `error()` says why not.
    bool isReady() const { return _ready; }
    // Why the last step failed.
    QString error() const { return _error; }

    // Runs an action of the element at `path` (accessible names, outermost first; see the
    // client), waiting for the element to show; true when the application accepted it.
    bool act(const QStringList& path, const QString& action = QStringLiteral("Press"));
    bool press(const QStringList& path) { return act(path); }
    // Gives the element at `path` the keyboard focus.
    bool focus(const QStringList& path);
    // Types `text` with the keyboard the system synthesises, into the focused element of the
    // window that has the keyboard.
    bool type(const QString& text);
    // Moves the pointer over the element at `path`. On a display without a window manager (Xvfb)
    // the keyboard goes to the window under the pointer: point at a window before typing into it.
    bool pointAt(const QStringList& path);
    // The element's role, name, states, actions and text as the client describes them.
    std::optional<QJsonObject> describe(const QStringList& path);

private:
    std::optional<QJsonObject> ask(const QJsonObject& command);
    std::optional<QJsonObject> nextAnswer();

    QProcess _client;
    bool _ready = false;
    QString _error;
};

}  // namespace test_support
