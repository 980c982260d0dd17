#pragma once

#include "main/app_composition.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickWindow>

#include <qcoro/qcorotask.h>

// The start-up phases of the root component: the language choice on the first run, then the
// check of the built-in download tools (shown only while they are put in place; tools already in
// place are checked behind the main interface), then the main interface. It also starts the automatic
// update check, once per run, one frame after the main interface appears.
class AppStartupController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppComposition* providers READ providers WRITE setProviders NOTIFY providersChanged)
    // The window whose next frame the update check waits for (none: the next event-loop turn).
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(StartupPhase phase READ phase NOTIFY phaseChanged)
    // Whether the first phase has been chosen: until then there is nothing to show, and a
    // screen shown for the default phase would be made only to be thrown away at once.
    Q_PROPERTY(bool begun READ begun NOTIFY begunChanged)

public:
    enum class StartupPhase { language, checking, ready };
    Q_ENUM(StartupPhase)

    explicit AppStartupController(QObject* parent = nullptr);

    AppComposition* providers() const { return _providers; }
    void setProviders(AppComposition* providers);
    QQuickWindow* window() const { return _window; }
    void setWindow(QQuickWindow* window);
    StartupPhase phase() const { return _phase; }
    bool begun() const { return _begun; }
    bool updaterStarted() const { return _updaterStarted; }

    // Chooses the first phase from the stored "language setup complete" flag and, when the
    // language is already chosen, starts the tool check. The component calls it once complete.
    void begin();
    // The continue action of the first-run language screen (which has stored the choice).
    Q_INVOKABLE void continueAfterLanguageSelection();
    // Schedules the automatic update check for after the next frame; only the first call does.
    void startApplicationUpdater();

    void classBegin() override {}
    void componentComplete() override { begin(); }

signals:
    void providersChanged();
    void windowChanged();
    void phaseChanged();
    void begunChanged();

private:
    // Moves on to the interface at once when the engine's tools are in place; true when it did.
    bool openIfToolsInPlace();
    // Checks the engine's tools. `interfaceOpen`: the interface is already shown; the check then
    // starts after its next frame and finishes behind it.
    void startToolCheck(bool interfaceOpen);
    QCoro::Task<> checkSetup(bool interfaceOpen);
    void enterReady();
    void setPhase(StartupPhase phase);
    void afterNextFrame(std::function<void()> action);

    QPointer<AppComposition> _providers;
    QPointer<QQuickWindow> _window;
    StartupPhase _phase = StartupPhase::language;
    bool _begun = false;
    bool _updaterStarted = false;
};
