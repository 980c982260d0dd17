#pragma once

#include "main/app_composition.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

// Stands in for the shell's graceful quit routine until the shell provides its own: placed in the
// root component, it hands its quit to the relaunch service while the component lives. Quitting
// first stores the settings changes that still wait for a quiet moment, then closes the window,
// after which the program ends with exit code 0.
class DesktopQuitRoutine : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    // The run's holders, whose pending changes are stored before the window closes.
    Q_PROPERTY(AppComposition* providers READ providers WRITE setProviders NOTIFY providersChanged)

public:
    explicit DesktopQuitRoutine(QObject* parent = nullptr);
    ~DesktopQuitRoutine() override;

    QWindow* window() const { return _window; }
    void setWindow(QWindow* window);
    AppComposition* providers() const { return _providers; }
    void setProviders(AppComposition* providers);

    // Acts once per process: a call while a quit is under way returns at once.
    QCoro::Task<> quit();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void windowChanged();
    void providersChanged();

private:
    QPointer<QWindow> _window;
    QPointer<AppComposition> _providers;
    bool _registered = false;
};
