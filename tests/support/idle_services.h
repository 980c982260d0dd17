// A download engine and an update source for screens that never download nor update: asked
// anyway, they fail loudly.
#pragma once

#include "services/downloader/download_runner.h"
#include "services/updater/app_update_client.h"

#include <functional>
#include <optional>
#include <stdexcept>

// Initializing and cancelling complete at once without effect; only starting a download throws.
class IdleEngine : public DownloadRunner {
public:
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<> startDownload(DownloadItem, UpdateCallback, YtDlpSettings) override {
        throw std::runtime_error("no downloads on this screen");
        // Not reached, but a co_return is what makes this function a coroutine: the exception is
        // kept in the task and rethrown where that is awaited, not thrown at the call.
        co_return;
    }
    QCoro::Task<> cancelDownload(qint64) override { co_return; }
};

class IdleUpdates : public AppUpdateClient {
public:
    QCoro::Task<QString> currentVersion() override { co_return QStringLiteral("1.0.0.0"); }
    // An empty optional says that no release is offered, so there is none to pass to download().
    QCoro::Task<std::optional<AppRelease>> checkForUpdate() override { co_return std::nullopt; }
    QCoro::Task<QString> download(AppRelease, std::function<void(double)>) override {
        throw std::runtime_error("no update offered");
        co_return QString();
    }
    QCoro::Task<bool> install(QString) override { co_return false; }
};
