/*
 * Drives the desktop shell in tests against a download engine and an update source that do no real
 * work. A test calls either start(), which assembles the root, window, shell and banners by hand,
 * or startInterface(), which loads the program's root component and finds the shell inside it.
 * Both need SetUp() to have prepared the log, the icon and the working folder. Downloads then go
 * through the root's list, and a run in the engine waits until its id is cancelled. TearDown()
 * stops those runs first and then destroys the objects in dependency order.
 */
#include "shell_fixture.h"

#include "controls/notifications/app_notification_center.h"
#include "main/root_end.h"
#include "shared/log/app_logger.h"
#include "shared/utils/signal_wait.h"
#include "support/await.h"
#include "support/qt_waits.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using test_support::await;

QCoro::Task<> HoldingEngine::initialize() {
    if (holdSetUp) {
        co_await firstSignal(&setUpReleased, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
}

// Reports the downloading status and then stays suspended until cancelDownload() names this id; an
// item without an id counts as 0. `_cancelled` is shared by the runs, so a wake-up may be meant
// for another one: with 3 and 5 under way, cancelling 5 wakes both, 3 finds no entry of its own
// and waits again.
QCoro::Task<> HoldingEngine::startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings) {
    const qint64 id = item.id().value_or(0);
    started.append(id);
    _running.insert(id);
    DownloadItem::Changes downloading;
    downloading.status = DownloadStatus::downloading;
    onUpdate(item.copyWith(downloading));
    // remove() tests for the request and consumes it in one step, so a later run of the same id
    // does not stop at once.
    while (!_stopping.remove(id)) {
        co_await firstSignal(&_cancelled, &RunSignal::fired, std::chrono::milliseconds(-1));
    }
    _running.remove(id);
}

// An id with no run is noted in `cancelled` but not in `_stopping`, where it would end the next
// run of that id as soon as it began. The request is stored before the signal fires because the
// woken run looks it up right then.
QCoro::Task<> HoldingEngine::cancelDownload(qint64 id) {
    cancelled.append(id);
    if (_running.contains(id)) {
        _stopping.insert(id);
    }
    emit _cancelled.fired();
    co_return;
}

QCoro::Task<QString> QuietUpdateSource::download(AppRelease release, std::function<void(double)>) {
    co_return QStringLiteral("/tmp/") + release.assetName;
}

void ShellFixture::SetUp() {
    AppServicesFixture::SetUp();
    await(_accounts.initialize());
    AppLogger::setCurrentLevel(LogLevel::trace);
    await(AppLogger::initialize());
    // Closing the window must not end the test's own event loop.
    _quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    // The tray and the notifications take the installation's icon; beside the test program there
    // is none, so the working folder's "assets" holds it.
    _previousFolder = QDir::currentPath();
    QDir().mkpath(_appData.path(u"work/assets"_s));
    QFile::copy(QStringLiteral(TAVRANE_BINARY_DIR "/data/tools/icon.ico"), _appData.path(u"work/assets/icon.ico"_s));
    QDir::setCurrent(_appData.path(u"work"_s));
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void ShellFixture::TearDown() {
    // The program stops its downloads before it ends, and so does each test: a run left under way
    // would be resumed in a later test, after the engine it runs on is gone.
    if (_root) {
        await(_root->downloads()->stopForQuit());
        EXPECT_TRUE(_engine.idle()) << "a download still runs after the quit";
    }
    // The banners and the shell were given pointers to the window and the root, so they go before
    // either. After startInterface() both are null, and the shell goes with the window.
    _banners.reset();
    _shell.reset();
    _window.reset();
    if (_harness) {
        // Read after the window is gone, so that QML warnings raised by its destruction count too.
        EXPECT_TRUE(_harness->warnings().isEmpty()) << _harness->warnings().join(u'\n').toStdString();
    }
    _harness.reset();
    endRoot(_root);
    QGuiApplication::setQuitOnLastWindowClosed(_quitOnClose);
    QDir::setCurrent(_previousFolder);
    AppLogger::close();
    AppServicesFixture::TearDown();
}

void ShellFixture::start(bool withTray) {
    _root = std::make_unique<AppComposition>(services());
    await(_root->downloads()->build());
    _harness = std::make_unique<QmlHarness>();
    _window.reset(qobject_cast<QQuickWindow*>(
        _harness
            ->create(u"Window { width: 640; height: 480; visible: true\n"
                     u"    AppNotificationHost { objectName: \"rootOverlayArea\"; anchors.fill: parent } }"_s)
            .release()));
    ASSERT_NE(_window, nullptr) << _harness->warnings().join(u'\n').toStdString();
    EXPECT_TRUE(test_support::waitForExposed(_window.get()));
    _shell = std::make_unique<DesktopShell>();
    _shell->assumeTrayHost(withTray);
    _shell->setProviders(_root.get());
    _shell->setWindow(_window.get());
    await(_shell->initializeShell());
    _banners = std::make_unique<AppEventBanners>();
    _banners->setProviders(_root.get());
    _banners->setWindow(_window.get());
}

// The checks are EXPECT and ADD_FAILURE because gtest's ASSERT macros return without a value and
// cannot stand in a function that returns one; a missing shell gives null.
DesktopShell* ShellFixture::startInterface(bool withTray) {
    _root = std::make_unique<AppComposition>(services());
    _root->start();
    _harness = std::make_unique<QmlHarness>();
    _window.reset(qobject_cast<QQuickWindow*>(_harness
                                                  ->create(u"Window { width: 1120; height: 760; visible: true\n"
                                                           u"    KovraDownloaderApp { anchors.fill: parent } }"_s)
                                                  .release()));
    EXPECT_NE(_window, nullptr) << _harness->warnings().join(u'\n').toStdString();
    auto* shell = _window ? _window->findChild<DesktopShell*>(u"windowsShell"_s) : nullptr;
    if (!shell) {
        ADD_FAILURE() << "the root component holds no shell";
        return nullptr;
    }
    // Before the first frame, which starts the set-up.
    shell->assumeTrayHost(withTray);
    // The spy exists before the wait for exposure, as the set-up may finish during it; the count
    // is then already above 0, and waiting for another signal would run out.
    QSignalSpy initialized(shell, &DesktopShell::shellInitialized);
    EXPECT_TRUE(test_support::waitForExposed(_window.get()));
    EXPECT_TRUE(initialized.count() > 0 || test_support::waitForSignal(initialized)) << "the shell was not set up";
    return shell;
}

DownloadItem ShellFixture::fresh(const QString& title) {
    DownloadItem::Fields fields;
    fields.url = u"https://example.com/"_s + title;
    fields.title = title;
    fields.status = DownloadStatus::pending;
    fields.createdAt = QDateTime::currentDateTime();
    return DownloadItem(fields);
}

DownloadItem ShellFixture::download(const QString& title, DownloadStatus status) {
    const DownloadItem added = await(_root->downloads()->addDownload(fresh(title)));
    return status == DownloadStatus::pending ? added : setStatus(added, status);
}

DownloadItem ShellFixture::setStatus(const DownloadItem& item, DownloadStatus status) {
    DownloadItem::Changes changes;
    changes.status = status;
    const DownloadItem changed = item.copyWith(changes);
    await(_root->downloads()->updateDownload(changed));
    return changed;
}

std::optional<DownloadItem> ShellFixture::listed(qint64 id) const {
    for (const DownloadItem& item : _root->downloads()->items()) {
        if (item.id() == id) {
            return item;
        }
    }
    return std::nullopt;
}

QQuickItem* ShellFixture::bannerArea() const {
    return _window ? _window->findChild<QQuickItem*>(u"rootOverlayArea"_s) : nullptr;
}

QStringList ShellFixture::shownBanner() const {
    QQuickItem* banner = AppNotificationCenter::instance()->shownBanner();
    QObject* state = banner ? banner->property("notification").value<QObject*>() : nullptr;
    if (!state) {
        return {};
    }
    return {state->property("title").toString(), state->property("message").toString(),
            state->property("actionLabel").toString()};
}

// The spy stands before update() asks for a frame, so the swap cannot be missed; without that
// request an unchanged window might draw none.
void ShellFixture::passNextFrame() {
    QSignalSpy frames(_window.get(), &QQuickWindow::frameSwapped);
    _window->update();
    EXPECT_TRUE(test_support::waitForSignal(frames)) << "the window drew no frame";
    EXPECT_TRUE(test_support::drainPostedEvents());
}

QString ShellFixture::logText() {
    AppLogger::flush();
    return await(AppLogger::getLogContent());
}
