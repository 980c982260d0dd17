#pragma once

#include "main/app_composition.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QQuickWindow>

#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

// The application's entry routine, which the program's start-up document holds: once the QML
// engine has made it, it prepares and shows the window, opens the local data in their order,
// each awaited, and then starts the interface (the run's state holders and the root component
// inside the window); the download history is read once the interface's first frame is on
// screen. When a step without its own failure handling fails, the window shows what
// could not be opened and where the log is, with a way to quit, instead of the interface.
class AppEntryPoint : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    enum class Stage { opening, running, failed };
    Q_ENUM(Stage)

    explicit AppEntryPoint(QObject* parent = nullptr);
    ~AppEntryPoint() override;

    Stage stage() const { return _stage; }
    QQuickWindow* window() const { return _window.get(); }
    AppComposition* root() const { return _root.get(); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    // The entry routine has finished: the interface runs, or the failure is shown.
    void finished();

private:
    QCoro::Task<> run();
    bool makeWindow();
    void startInterface();
    void compileInterfaceAhead();

    Stage _stage = Stage::opening;
    bool _firstFrameShown = false;
    // The holders outlive the window whose interface reads them.
    std::unique_ptr<AppComposition> _root;
    std::unique_ptr<QQuickWindow> _window;
    // The interface's root component and first page, compiled ahead until the interface is started.
    std::vector<std::unique_ptr<QQmlComponent>> _compiledAhead;
};
