#include "main/startup/app_entry_point.h"

#include "core/theme/theme_controller.h"
#include "core/theme/widget_palette.h"
#include "core/utils/app_assets.h"
#include "corvane_plugin.h"
#include "main/startup/first_frame_look.h"
#include "main/startup/local_data_opening.h"
#include "main/window/first_frame_reveal.h"
#include "main/window/program_icon.h"
#include "main/window/window_placement.h"
#include "platform/program_window_icon.h"
#include "services/settings_backup/file_dialogs.h"
#include "shared/log/app_logger.h"
#include "shared/utils/license_registry.h"
#include "shared/utils/signal_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

namespace {
// How long a step waits for a frame at most: the interface for the window's first frame, the
// download history for the interface's first frame.
constexpr std::chrono::milliseconds firstFrameWait{500};

// The window's file, where the application module keeps it.
QUrl windowSource() {
    return QUrl(QStringLiteral("qrc:/Tavrane/App/main/window/AppWindow.qml"));
}

// Starts compiling the component at `url` on the engine's loader thread; the engine keeps the
// compiled type for whoever makes the component later, at least while the returned one lives.
std::unique_ptr<QQmlComponent> compileAhead(QQmlEngine* engine, const QUrl& url) {
    return engine ? std::make_unique<QQmlComponent>(engine, url, QQmlComponent::Asynchronous) : nullptr;
}

// The licence of the YouTube.js script the application ships, read from its asset only when the
// licences are asked for.
void registerYoutubeJsLicense() {
    LicenseRegistry::addLicense([] {
        const QString path =
            QDir(AppAssets::dataFolder()).filePath(QStringLiteral("assets/runtime/YOUTUBEJS_LICENSES.txt"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            AppLogger::warning(QStringLiteral("Licence text missing: ") + path, file.errorString());
            return QList<LicenseRegistry::Entry>{};
        }
        return QList{
            LicenseRegistry::entryWithLineBreaks({QStringLiteral("youtubei.js")}, QString::fromUtf8(file.readAll()))};
    });
}
}  // namespace

AppEntryPoint::AppEntryPoint(QObject* parent) : QObject(parent) {}

AppEntryPoint::~AppEntryPoint() {
    // The interface reads the holders up to its end, so the window goes first.
    _window.reset();
    _root.reset();
}

void AppEntryPoint::componentComplete() {
    // The application's native plug-ins are in place before anything can call them.
    registerCorvanePlugin();
    run();
}

QCoro::Task<> AppEntryPoint::run() {
    const QPointer<AppEntryPoint> self(this);
    // The window's components are compiled while this thread reads what its first frame draws.
    std::unique_ptr<QQmlComponent> windowAhead = compileAhead(qmlEngine(this), windowSource());
    registerYoutubeJsLicense();
    // The window's first frame draws a few of the application's fonts; the others follow it.
    AppAssets::makeForFirstFrame();
    // ... and the stored theme's colours, which the holders read only after that frame.
    ThemeController::instance()->setFirstFrameInputs(first_frame_look::readStored());
    // Qt's file dialog, where the desktop offers none, takes the theme's colours when it opens.
    FileDialogs::setPaletteSource([] { return widgetPalette(ThemeController::instance()->current().colors); });
    // Before the window is made, so that it has its icon when it first shows in the taskbar.
    const QString icon = programIconPath();
    if (!ProgramWindowIcon::apply(icon)) {
        AppLogger::warning(QStringLiteral("The program's icon could not be read from ") +
                           QDir::toNativeSeparators(icon));
    }
    const bool windowMade = makeWindow();
    windowAhead.reset();
    if (!windowMade) {
        // Without a window there is nothing to run: the program ends with a failure.
        _stage = Stage::failed;
        emit finished();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        co_return;
    }
    compileInterfaceAhead();
    window_placement::prepare(*_window);
    showOnFirstFrame(*_window);
    // The window's first frame (its frame and background) is on screen before the local data
    // are opened (a slow disk would otherwise keep the shown window invisible) and before the
    // interface takes the UI thread; a window that is never exposed holds nothing up. The frame
    // costs the interface no time: the loader thread is still compiling the interface meanwhile.
    if (!_firstFrameShown) {
        co_await firstSignal(_window.get(), &QQuickWindow::frameSwapped, firstFrameWait);
        if (!self) {
            co_return;
        }
    }
    // Before anything below can show text in another script or a filled icon.
    AppAssets::instance()->loadRemainingFonts();

    const std::optional<LocalDataFailure> failure = co_await openLocalData(localDataSteps());
    if (!self) {
        co_return;
    }
    if (failure) {
        const std::optional<QString> logFile = co_await AppLogger::getLogFilePath();
        if (!self) {
            co_return;
        }
        _window->setProperty("failedWhat", failure->what);
        _window->setProperty("failureDetail", failure->detail);
        _window->setProperty("logFilePath", logFile.value_or(QString()));
        _stage = Stage::failed;
        emit finished();
        co_return;
    }
    startInterface();
    emit finished();
    // The download history is read once the interface's first frame is on screen: reading a
    // long one competes with that frame for the machine, and the home screen shows nothing of
    // it but the queue's counts.
    co_await firstSignal(_window.get(), &QQuickWindow::frameSwapped, firstFrameWait);
    if (self) {
        _root->loadHistory();
    }
}

bool AppEntryPoint::makeWindow() {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        qWarning("The entry routine was not made by a QML engine");
        return false;
    }
    QQmlComponent component(engine, windowSource());
    _window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!_window) {
        qWarning("The application window could not be made: %s", qPrintable(component.errorString()));
        return false;
    }
    QQmlEngine::setObjectOwnership(_window.get(), QQmlEngine::CppOwnership);
    connect(
        _window.get(), &QQuickWindow::frameSwapped, this, [this] { _firstFrameShown = true; },
        Qt::SingleShotConnection);
    return true;
}

void AppEntryPoint::compileInterfaceAhead() {
    // The interface's components are compiled on the QML engine's loader thread while this one
    // shows the window, draws its first frame and opens the local data; the window's loader then
    // finds them compiled instead of compiling them before it can make the interface.
    // The loader thread takes them in this order, the root component first.
    for (const char* source : {"interfaceSource", "homePageSource"}) {
        _compiledAhead.push_back(compileAhead(qmlEngine(this), _window->property(source).toUrl()));
    }
}

void AppEntryPoint::startInterface() {
    _root = std::make_unique<AppComposition>(AppServices::processWide());
    // Setting the flag builds the root component inside the window; its holders then start.
    _window->setProperty("interfaceStarted", true);
    // The window's loader and the router's page factory hold what they use from here on.
    _compiledAhead.clear();
    _stage = Stage::running;
    _root->startBeforeHistory();
}
