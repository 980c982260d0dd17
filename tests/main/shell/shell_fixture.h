// The shell over the run's holders in a temporary data folder: a real window, the composition
// root, a download engine whose runs last until they are cancelled, and the shell and event
// banners wired as the root component wires them.
#pragma once

#include "app_services_fixture.h"
#include "qml_harness.h"

#include "main/app_composition.h"
#include "main/shell/app_event_banners.h"
#include "main/shell/desktop_shell.h"
#include "services/notifications/windows_download_notification_service.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/run_signal.h"
#include "support/qt_printing.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSet>

#include <memory>

// A download engine whose runs go on until they are cancelled.
class HoldingEngine : public DownloadRunner {
public:
    // With `holdSetUp`, the set-up of the tools goes on until `setUpReleased` fires.
    QCoro::Task<> initialize() override;
    QCoro::Task<> startDownload(DownloadItem item, UpdateCallback onUpdate, YtDlpSettings) override;
    QCoro::Task<> cancelDownload(qint64 id) override;

    // Whether no run is under way.
    bool idle() const { return _running.isEmpty(); }

    QList<qint64> started;
    QList<qint64> cancelled;
    bool holdSetUp = false;
    RunSignal setUpReleased;

private:
    // Runs under way, and those of them asked to stop (a later run of the same id starts afresh).
    QSet<qint64> _running;
    QSet<qint64> _stopping;
    RunSignal _cancelled;
};

// An update source that offers the release a test names, "downloads" it at once and counts the
// installs it is asked for (none starts).
class QuietUpdateSource : public AppUpdateClient {
public:
    QCoro::Task<QString> currentVersion() override { co_return QStringLiteral("1.0.0.0"); }
    QCoro::Task<std::optional<AppRelease>> checkForUpdate() override {
        // A copy: this compiler moves a member named in co_return, which would leave the next
        // check a release without a version.
        std::optional<AppRelease> release = offered;
        co_return release;
    }
    std::optional<AppRelease> offered;
    QCoro::Task<QString> download(AppRelease, std::function<void(double)>) override;
    QCoro::Task<bool> install(QString) override {
        ++installs;
        if (installerMissing) {
            throw StateError(QStringLiteral("updater is missing beside Tavrane."));
        }
        co_return true;
    }
    int installs = 0;
    bool installerMissing = false;
};

class ShellFixture : public AppServicesFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    DownloadRunner& engine() override { return _engine; }
    AppUpdateClient& updates() override { return _updates; }

    // Makes the root, the window and the shell (and the banners when asked), and runs the
    // shell's set-up.
    void start(bool withTray = true);
    // Makes the root and a window showing the program's root component, which leads through the
    // start-up phases and holds the shell; gives that shell once its set-up has run.
    DesktopShell* startInterface(bool withTray);
    // A download not stored yet.
    static DownloadItem fresh(const QString& title);
    // A download in the list with the given status (added as new, then moved there).
    DownloadItem download(const QString& title, DownloadStatus status);
    DownloadItem setStatus(const DownloadItem& item, DownloadStatus status);
    std::optional<DownloadItem> listed(qint64 id) const;
    QString logText();
    // Lets the window draw its next frame and the event loop handle what was posted by then: the
    // point by which whatever the shell put off until the next frame has run.
    void passNextFrame();

    HoldingEngine _engine;
    QuietUpdateSource _updates;
    // The banner area of the window (the root navigator's, in the program).
    QQuickItem* bannerArea() const;
    // The banner shown now: its title, message and action label; empty when none.
    QStringList shownBanner() const;

    std::unique_ptr<AppComposition> _root;
    std::unique_ptr<QmlHarness> _harness;
    std::unique_ptr<QQuickWindow> _window;
    std::unique_ptr<DesktopShell> _shell;
    std::unique_ptr<AppEventBanners> _banners;
    bool _quitOnClose = true;
    QString _previousFolder;
};
