// The accounts page in a window of its own over the run's holders in a temporary data folder
// (QML reads them as `Providers`).
#pragma once

#include "app_services_fixture.h"
#include "qml_harness.h"

#include "main/app_composition.h"
#include "support/qt_printing.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

class AccountsPageFixture : public AppServicesFixture {
protected:
    class NoEngine : public DownloadRunner {
    public:
        QCoro::Task<> initialize() override { co_return; }
        QCoro::Task<> startDownload(DownloadItem, UpdateCallback, YtDlpSettings) override { co_return; }
        QCoro::Task<> cancelDownload(qint64) override { co_return; }
    };
    class NoUpdates : public AppUpdateClient {
    public:
        QCoro::Task<QString> currentVersion() override { co_return QStringLiteral("1.0.0.0"); }
        QCoro::Task<std::optional<AppRelease>> checkForUpdate() override { co_return std::nullopt; }
        QCoro::Task<QString> download(AppRelease, std::function<void(double)>) override { co_return QString(); }
        QCoro::Task<bool> install(QString) override { co_return false; }
    };

    void SetUp() override;
    void TearDown() override;
    DownloadRunner& engine() override { return _engine; }
    AppUpdateClient& updates() override { return _updates; }

    // Saved accounts named `names`, the last one active.
    void saveAccounts(const QStringList& names);
    QQuickWindow* show(QSize size = {1280, 800});
    QQuickItem* item(const QString& objectName) const;
    QObject* popup(const QString& objectName) const;
    void click(QQuickItem* target);
    QQuickItem* text(const QString& english) const;

    NoEngine _engine;
    NoUpdates _updates;
    std::unique_ptr<AppComposition> _root;
    std::unique_ptr<QmlHarness> _harness;
    std::unique_ptr<QQuickWindow> _window;
};
