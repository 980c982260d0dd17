#pragma once

#include "services/downloader/youtube_js/youtube_endpoints.h"
#include "services/downloader/youtube_js/youtube_js_http_client.h"
#include "services/downloader/youtube_js/youtube_js_info_files.h"
#include "services/downloader/youtube_js_fallback.h"
#include "shared/utils/serial_gate.h"

#include "jarvel/host_value.h"

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace jarvel {
class QuickJsRuntime2;
}
class WindowsSystemProxyService;

// Where the YouTube.js resolver finds its script and talks to. The defaults are the product's;
// tests point the web host at a local server and trust its test certificate authority.
struct YoutubeJsFallbackSettings {
    YoutubeEndpoints endpoints;
    // The script asset; empty for data/assets/runtime/tavrane_youtubejs_bridge.js beside the program.
    QString scriptPath;
    // Empty for the folder runtime/youtubejs of the application support folder.
    QString infoFolder;
    // Certificate authorities trusted besides the system's.
    QList<QSslCertificate> extraAuthorities;
    YoutubeJsHttpLimits httpLimits;
    std::chrono::milliseconds promiseLimit{45000};
    std::chrono::milliseconds cacheLifetime{300000};
    std::size_t cacheSize = 8;
    // The clock the cache ages by.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// Resolves one YouTube video into its formats, subtitle tracks and information without yt-dlp:
// the YouTube.js script runs in an embedded script engine, its HTTP requests go out through a
// guarded channel, and its answer is checked before anything is used. Resolutions run one at a
// time; results are kept for a few minutes; the engine is made by the first resolution that
// needs it and kept for the rest of the process. Everything runs on the UI event loop.
class YoutubeJsFallbackService : public YoutubeJsFallback {
public:
    // `systemProxy` tells the system proxy the script's requests follow when the settings name none.
    explicit YoutubeJsFallbackService(WindowsSystemProxyService& systemProxy, YoutubeJsFallbackSettings settings = {});
    ~YoutubeJsFallbackService() override;

    bool isAvailable() const override;
    bool canHandle(const QString& link) const override;
    std::optional<YoutubeJsMediaInfo> cachedFor(const QString& link) override;
    QCoro::Task<YoutubeJsMediaInfo> resolve(QString link, YtDlpSettings settings, bool forceRefresh) override;
    QCoro::Task<QString> writeInfoJson(YoutubeJsMediaInfo media) override;
    QCoro::Task<> deleteInfoJson(std::optional<QString> file) override;

    std::optional<QString> videoIdFromUrl(const QString& link) const;
    QString scriptPath() const;
    // Whether a resolution's HTTP client is open (only while one runs) and the engine is kept.
    bool hasActiveClient() const { return static_cast<bool>(_activeClient); }
    bool hasRuntime() const { return static_cast<bool>(_runtime); }

private:
    struct CachedMedia {
        YoutubeJsMediaInfo media;
        QDateTime storedAt;
    };

    QCoro::Task<YoutubeJsMediaInfo> resolveInTurn(QString link, QString videoId, YtDlpSettings settings,
                                                  bool forceRefresh);
    QCoro::Task<YoutubeJsMediaInfo> runScript(QString link, QString videoId);
    void ensureRuntime();
    void store(const QString& videoId, const YoutubeJsMediaInfo& media);
    jarvel::HostValue handleHttpMessage(const jarvel::HostValue& message);
    WindowsSystemProxyService& _systemProxy;
    YoutubeJsFallbackSettings _settings;
    YoutubeJsInfoFiles _infoFiles;
    std::vector<std::pair<QString, CachedMedia>> _cache;  // oldest first
    SerialGate _chain;
    std::unique_ptr<jarvel::QuickJsRuntime2> _runtime;
    std::shared_ptr<YoutubeJsHttpClient> _activeClient;
};
