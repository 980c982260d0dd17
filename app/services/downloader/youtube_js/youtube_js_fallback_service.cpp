/*
 * Resolves a YouTube video by running a bridge script in an embedded script engine, and keeps
 * recent results by video id. resolve answers from the cache or waits its turn at the gate;
 * resolveInTurn then prepares the engine, opens an HTTP client, runs the script, stores the result
 * and closes the client. While the script is awaited, its requests come back through
 * handleHttpMessage, which uses whatever client _activeClient holds. That single member is enough
 * only because the gate lets one resolution run at a time. Failures of a resolution reach the
 * caller as YoutubeJsFallbackException.
 */
#include "services/downloader/youtube_js/youtube_js_fallback_service.h"

#include "services/downloader/youtube_js/youtube_js_http_channel.h"
#include "services/downloader/youtube_js/youtube_js_payload.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"
#include "shared/utils/bounded_json.h"

#include "jarvel/handle_promises.h"
#include "jarvel/quick_js_runtime2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using Json = nlohmann::ordered_json;

// The engine gets a generous stack: the library's parser recurses through YouTube's deeply
// nested answers.
constexpr std::int64_t kEngineStackBytes = 8388608;

// The text of a failure for messages: a script error without its stack.
QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const jarvel::JSError& error) {
        return youtubeJsSafeText(error.message());
    } catch (...) {
        return youtubeJsSafeError(failure);
    }
}

Json parseAnswer(const QString& text) {
    try {
        return BoundedJson::parse<nlohmann::ordered_json>(text.toUtf8());
    } catch (const std::exception&) {
        throw YoutubeJsFallbackException(QStringLiteral("YouTube.js returned an invalid response."));
    }
}

// Counts the languages, which are the keys of the object, for the log line only; a missing or
// differently typed member counts as 0.
int languageCount(const Json& videoInfo, const char* key) {
    const auto found = videoInfo.find(key);
    return found != videoInfo.end() && found->is_object() ? static_cast<int>(found->size()) : 0;
}

}  // namespace

// _infoFiles reads _settings, not the moved-from parameter, and so relies on _settings being
// declared before it in the class.
YoutubeJsFallbackService::YoutubeJsFallbackService(WindowsSystemProxyService& systemProxy,
                                                   YoutubeJsFallbackSettings settings)
    : _systemProxy(systemProxy), _settings(std::move(settings)), _infoFiles(_settings.infoFolder) {}

// Defined here because the header only forward-declares QuickJsRuntime2, and destroying the
// unique_ptr needs the complete type.
YoutubeJsFallbackService::~YoutubeJsFallbackService() = default;

QString YoutubeJsFallbackService::scriptPath() const {
    if (!_settings.scriptPath.isEmpty()) {
        return _settings.scriptPath;
    }
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("data/assets/runtime/tavrane_youtubejs_bridge.js"));
}

bool YoutubeJsFallbackService::isAvailable() const {
    return QFileInfo(scriptPath()).isFile();
}

std::optional<QString> YoutubeJsFallbackService::videoIdFromUrl(const QString& link) const {
    return _settings.endpoints.videoIdFromUrl(link);
}

bool YoutubeJsFallbackService::canHandle(const QString& link) const {
    return videoIdFromUrl(link).has_value();
}

// The key is the video id, so a short link and a watch link to the same video share one entry. An
// entry found too old is erased on the way, which is why this lookup is not const.
std::optional<YoutubeJsMediaInfo> YoutubeJsFallbackService::cachedFor(const QString& link) {
    const std::optional<QString> videoId = videoIdFromUrl(link);
    if (!videoId) {
        return std::nullopt;
    }
    const auto entry =
        std::find_if(_cache.begin(), _cache.end(), [&](const auto& item) { return item.first == *videoId; });
    if (entry == _cache.end()) {
        return std::nullopt;
    }
    const qint64 age = entry->second.storedAt.msecsTo(_settings.now());
    // The limit itself still counts: with the default lifetime an entry is served at 300000 ms and
    // dropped at 300001 ms.
    if (age <= _settings.cacheLifetime.count()) {
        return entry->second.media;
    }
    _cache.erase(entry);
    return std::nullopt;
}

void YoutubeJsFallbackService::store(const QString& videoId, const YoutubeJsMediaInfo& media) {
    const CachedMedia cached{media, _settings.now()};
    const auto entry =
        std::find_if(_cache.begin(), _cache.end(), [&](const auto& item) { return item.first == videoId; });
    if (entry != _cache.end()) {
        // A refreshed entry keeps its place in the list, so the trimming below goes by first
        // insertion and not by last refresh.
        entry->second = cached;
    } else {
        _cache.emplace_back(videoId, cached);
    }
    while (_cache.size() > _settings.cacheSize) {
        _cache.erase(_cache.begin());
    }
}

// The parameters are taken by value because the coroutine can suspend; references to the caller's
// objects might dangle by the time it resumes.
QCoro::Task<YoutubeJsMediaInfo> YoutubeJsFallbackService::resolve(QString link, YtDlpSettings settings,
                                                                  bool forceRefresh) {
    const std::optional<QString> videoId = videoIdFromUrl(link);
    if (!videoId) {
        throw YoutubeJsFallbackException(
            QStringLiteral("YouTube.js fallback accepts one YouTube video on Android or Windows."));
    }
    if (!forceRefresh) {
        // Looked up before the gate, so a cached video is answered at once even while another
        // resolution runs.
        if (std::optional<YoutubeJsMediaInfo> cached = cachedFor(link)) {
            co_return std::move(*cached);
        }
    }
    // The pass lives in this coroutine's frame until resolveInTurn has returned or thrown;
    // awaiting that call here keeps the turn for its whole length.
    const SerialGate::Pass turn = co_await _chain.enter();
    co_return co_await resolveInTurn(link, *videoId, settings, forceRefresh);
}

QCoro::Task<YoutubeJsMediaInfo> YoutubeJsFallbackService::resolveInTurn(QString link, QString videoId,
                                                                        YtDlpSettings settings, bool forceRefresh) {
    // A resolution queued before this one may have filled the cache meanwhile.
    if (!forceRefresh) {
        if (std::optional<YoutubeJsMediaInfo> cached = cachedFor(link)) {
            co_return std::move(*cached);
        }
    }
    // A failure is kept and rethrown only at the end, so that the client is closed first.
    std::exception_ptr failure;
    try {
        ensureRuntime();
        // The client must be in place before the script starts, since the script's requests are
        // answered through this member.
        _activeClient = co_await YoutubeJsHttpChannel::createClient(settings.proxy(), _systemProxy, _settings.endpoints,
                                                                    _settings.extraAuthorities, _settings.httpLimits);
        YoutubeJsMediaInfo media = co_await runScript(link, videoId);
        store(videoId, media);
        AppLogger::info(
            QStringLiteral(
                "YouTube.js fallback resolved %1 validated formats and %2 subtitle tracks with the iOS media client")
                .arg(media.formats.size())
                .arg(languageCount(media.videoInfo, "subtitles") +
                     languageCount(media.videoInfo, "automatic_captions")));
        // The member is emptied before the close, so no later message can pick up a closed client,
        // and the cleanup below finds nothing to close a second time.
        std::exchange(_activeClient, nullptr)->close();
        co_return media;
    } catch (const YoutubeJsFallbackException&) {
        // Already in the form callers expect, so it is passed on unchanged and without a log
        // entry; anything else is logged and wrapped.
        failure = std::current_exception();
    } catch (...) {
        AppLogger::warning(QStringLiteral("YouTube.js fallback resolution failed"),
                           AppLogger::describe(std::current_exception()));
        failure = std::make_exception_ptr(YoutubeJsFallbackException(failureText(std::current_exception())));
    }
    // Null when the failure came before a client was made, for example from ensureRuntime.
    if (const std::shared_ptr<YoutubeJsHttpClient> client = std::exchange(_activeClient, nullptr)) {
        client->close();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<YoutubeJsMediaInfo> YoutubeJsFallbackService::runScript(QString link, QString videoId) {
    // The watch link is rebuilt from the checked id, not copied from the caller's text. The dumped
    // JSON doubles as a script literal, with its quoting done by the JSON library.
    const Json request{{"url", _settings.endpoints.watchUrl(videoId).toStdString()}};
    const jarvel::JsEvalResult started =
        _runtime->evaluate(QStringLiteral("tavraneYoutubeResolve(") + QString::fromStdString(request.dump()) +
                           QStringLiteral(").then(JSON.stringify)"));
    // Catches an error raised by the call itself; a failure that comes while the promise settles
    // shows up in the second check.
    if (started.isError) {
        throw YoutubeJsFallbackException(youtubeJsSafeText(started.text));
    }
    const jarvel::JsEvalResult settled =
        co_await jarvel::HandlePromises::handlePromise(*_runtime, started, _settings.promiseLimit);
    if (settled.isError) {
        throw YoutubeJsFallbackException(youtubeJsSafeText(settled.text));
    }
    const Json payload = parseAnswer(settled.text);
    if (!payload.is_object()) {
        throw YoutubeJsFallbackException(QStringLiteral("YouTube.js returned an invalid response."));
    }
    co_return parseBridgePayload(payload, link, _settings.endpoints);
}

// Builds the engine in a local variable and hands it to _runtime only once the script has loaded.
// A failed attempt therefore leaves _runtime null, and the next resolution starts over.
void YoutubeJsFallbackService::ensureRuntime() {
    if (_runtime) {
        return;
    }
    auto runtime = std::make_unique<jarvel::QuickJsRuntime2>(
        [](const jarvel::HostValue& reason) {
            AppLogger::warning(QStringLiteral("Unhandled YouTube.js promise rejection: ") +
                               youtubeJsSafeText(reason.toText()));
        },
        kEngineStackBytes);
    try {
        jarvel::HandlePromises::enableHandlePromises(*runtime);
        // The handler reads _activeClient anew for each message, so this one registration serves
        // all later resolutions. It captures this, which holds as long as the service owns the
        // engine.
        runtime->setupBridge(QString::fromLatin1(YoutubeJsHttpChannel::kChannelName),
                             [this](const jarvel::HostValue& message) { return handleHttpMessage(message); });
        QFile script(scriptPath());
        if (!script.open(QIODevice::ReadOnly)) {
            throw FileSystemError(QStringLiteral("The YouTube.js script cannot be read: ") + script.errorString(),
                                  scriptPath());
        }
        const jarvel::JsEvalResult loaded = runtime->evaluate(QString::fromUtf8(script.readAll()));
        if (loaded.isError) {
            throw YoutubeJsFallbackException(youtubeJsSafeText(loaded.text));
        }
    } catch (...) {
        runtime->dispose();
        throw;
    }
    _runtime = std::move(runtime);
}

jarvel::HostValue YoutubeJsFallbackService::handleHttpMessage(const jarvel::HostValue& message) {
    // Between resolutions the client passed on here is null.
    return YoutubeJsHttpChannel::handleMessage(message, _activeClient, _settings.endpoints);
}

QCoro::Task<QString> YoutubeJsFallbackService::writeInfoJson(YoutubeJsMediaInfo media) {
    try {
        co_return _infoFiles.write(media.infoJson);
    } catch (const AppError& error) {
        // Only an AppError is translated; other exceptions leave unchanged.
        throw YoutubeJsFallbackException(youtubeJsSafeText(error.message()));
    }
}

QCoro::Task<> YoutubeJsFallbackService::deleteInfoJson(std::optional<QString> file) {
    _infoFiles.remove(file);
    co_return;
}
