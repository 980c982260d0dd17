#include "host_program.h"

#include "host_plugins.h"
#include "module_preload.h"

#include <QApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#ifdef _WIN32
#include "console_attachment.h"
#include "velk_window.h"

#include <objbase.h>
#endif

namespace {

#ifdef _WIN32
// The window the entry routine has made (it makes it while the start-up document loads).
QQuickWindow* applicationWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quickWindow = qobject_cast<QQuickWindow*>(window)) {
            return quickWindow;
        }
    }
    return nullptr;
}
#endif

}  // namespace

int runHostProgram(int& argc, char** argv) {
#ifdef _WIN32
    attachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    // Started before anything of Qt, so that the module's load overlaps the application's start.
    ModulePreload modulePreload(applicationModuleLibraryPath(runningProgramFolder()));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrane"));
    QApplication::setOrganizationName(QStringLiteral("com.kovra"));

    // Made before the engine and ended after it: plug-in objects live exactly as long as the UI.
    HostPluginRegistry plugins;
    registerPlugins(plugins);

    QQmlApplicationEngine engine;
    const QString dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    engine.addImportPath(QDir(dataFolder).filePath(QStringLiteral("qml")));

    modulePreload.wait();
    // Qt 6.4 cannot load a component from a module by name, so a short document imports it.
    engine.loadData(QByteArrayLiteral("import Tavrane.App\nAppEntryPoint {}\n"),
                    QUrl::fromLocalFile(QDir(dataFolder).filePath(QStringLiteral("host.qml"))));
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
#ifdef _WIN32
    VelkWindow hooks;
    if (QQuickWindow* window = applicationWindow()) {
        hooks.attachTo(*window);
    }
    const int exitCode = QApplication::exec();
    CoUninitialize();
    return exitCode;
#else
    return QApplication::exec();
#endif
}
