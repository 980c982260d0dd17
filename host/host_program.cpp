#include "host_program.h"

#include "background_step.h"
#include "host_plugins.h"
#include "module_preload.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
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
    BackgroundStep modulePreload(
        [library = applicationModuleLibraryPath(runningProgramFolder())] { preloadModuleLibrary(library); });
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrane"));
    QApplication::setOrganizationName(QStringLiteral("com.kovra"));
    // The window's title is the first text drawn, and the first use of the font database reads
    // every system font: done here (the font database is thread-safe), it overlaps the engine's
    // start and the module's import instead of holding up the first frame.
    BackgroundStep fontDatabaseWarmUp([] { QFontDatabase::families(); });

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
    fontDatabaseWarmUp.wait();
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
