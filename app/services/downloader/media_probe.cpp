/*
 * Turns a link into yt-dlp's information or a list of formats. The link is resolved first, then
 * yt-dlp or the YouTube.js route is chosen; the latter also steps in when yt-dlp fails on a source
 * it can take. Each yt-dlp probe passes through extractDesktopData, which remembers one answer, so
 * asking for information and then formats with unchanged arguments starts a single run. Spotify
 * sources go through probeSpotifySource, which tries search candidates in order and keeps the
 * first match. Probes share the _probeStop request current when they took it, and cancelProbes
 * swaps in another before stopping that one.
 */
#include "services/downloader/media_probe.h"

#include "services/cookies/cookie_storage_service.h"
#include "services/downloader/collected_process.h"
#include "services/downloader/download_tool_readiness.h"
#include "services/downloader/engine_exceptions.h"
#include "services/downloader/link_safety.h"
#include "services/downloader/media_source_resolving.h"
#include "services/downloader/probe_answer_bounds.h"
#include "services/downloader/video_info_map.h"
#include "services/downloader/youtube_js_exceptions.h"
#include "services/downloader/youtube_js_route.h"
#include "services/downloader/yt_dlp_credential_file.h"
#include "services/network/windows_system_proxy_service.h"
#include "shared/log/app_logger.h"
#include "shared/utils/bounded_json.h"
#include "shared/utils/media_url_classifier.h"
#include "shared/utils/stop_request.h"

#include <QCryptographicHash>

namespace {

QString label(const ResolvedMediaSource& source) {
    return mediaProviderLabel(source.provider());
}

}  // namespace

// The struct holds references, so copying it copies no service: all five must outlive this object
// and any coroutine still suspended in it.
MediaProbe::MediaProbe(Dependencies dependencies) : _dependencies(dependencies) {}

QCoro::Task<bool> MediaProbe::ensureYtDlpReady(ProgressCallback onProgress, StatusCallback onStatus,
                                               QString updateChannel) {
    const bool ready = co_await tools().ensureYtDlpReady(onProgress, onStatus, updateChannel);
    co_return ready;
}

QCoro::Task<bool> MediaProbe::ensureFFmpegReady(ProgressCallback onProgress, StatusCallback onStatus) {
    const bool ready = co_await tools().ensureFFmpegReady(onProgress, onStatus);
    co_return ready;
}

std::optional<YtDlpOptionGap> MediaProbe::takeOptionGapNotice() {
    return tools().takeOptionGapNotice();
}

QCoro::Task<MediaProbe::Json> MediaProbe::extractVideoInfo(QString link, bool preferYoutubeJs, YtDlpSettings settings) {
    const ResolvedMediaSource source = co_await resolver().resolve(link);
    if (preferYoutubeJs) {
        YoutubeJsRoute::refuseWhenUnavailable(youtubeJs(), source);
        // A failure on the preferred route goes straight to the caller, because this await stands
        // outside the try below: yt-dlp is not tried in its place. A source this route cannot take
        // continues with yt-dlp.
        if (YoutubeJsRoute::canTake(youtubeJs(), source)) {
            const YoutubeJsMediaInfo media = co_await youtubeJs().resolve(source.effectiveUrl(), settings, true);
            co_return VideoInfoMap::decorate(media.videoInfo, source);
        }
    }
    // Checked outside the try, so a missing yt-dlp is reported as such and does not start the
    // fallback.
    if (!tools().ytDlpPath()) {
        throw PlainException(QStringLiteral("yt-dlp is not available"));
    }
    AppLogger::info(QStringLiteral("Extracting ") + label(source) + QStringLiteral(" media information"));
    // Taken once and handed down to every run of this probe. Reading _probeStop again later could
    // yield the fresh request that cancelProbes put there, and the cancel would be missed.
    const std::shared_ptr<StopRequest> stop = _probeStop;
    // C++ allows no co_await inside a catch handler, so the failure is carried out of it and the
    // fallback awaited afterwards.
    std::exception_ptr failure;
    try {
        // Each await on a statement of its own: g++ 12 mishandles awaits inside a conditional.
        Json probe;
        if (source.provider() == MediaProvider::spotify) {
            const ResolvedSourceProbe matched = co_await probeSpotifySource(source, settings, stop);
            probe = matched.data;
        } else {
            probe = co_await extractDesktopData(source.effectiveUrl(), settings, stop);
        }
        // The title may be absent or JSON null. Reading it as a string unchecked would throw, and
        // the handler below would take a good answer for a failed extraction.
        const auto title = probe.find("title");
        AppLogger::info(QStringLiteral("Video info extracted: ") +
                        (title != probe.end() && title->is_string() ? QString::fromStdString(title->get<std::string>())
                                                                    : QStringLiteral("null")));
        co_return VideoInfoMap::decorate(VideoInfoMap::fromProbe(probe), source);
    } catch (const CancelledError&) {
        throw;  // the user stopped it: no other route is tried
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error extracting video info"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    // Without a fallback the caller gets yt-dlp's own failure, with its exception type intact.
    if (!YoutubeJsRoute::canTake(youtubeJs(), source)) {
        std::rethrow_exception(failure);
    }
    const YoutubeJsMediaInfo media = co_await resolveYoutubeJsFallback(source, settings, failure);
    co_return VideoInfoMap::decorate(media.videoInfo, source);
}

QCoro::Task<QList<VideoFormat>> MediaProbe::getAvailableFormats(QString link, bool preferYoutubeJs,
                                                                YtDlpSettings settings) {
    const ResolvedMediaSource source = co_await resolver().resolve(link);
    if (preferYoutubeJs) {
        YoutubeJsRoute::refuseWhenUnavailable(youtubeJs(), source);
        if (YoutubeJsRoute::canTake(youtubeJs(), source)) {
            const YoutubeJsMediaInfo media = co_await youtubeJs().resolve(source.effectiveUrl(), settings, false);
            co_return media.formats;
        }
    }
    const std::shared_ptr<StopRequest> stop = _probeStop;
    // Handled before the check for yt-dlp, so a match kept from an earlier call is returned even
    // when the tool is missing. Errors from here reach the caller directly, without the fallback
    // below.
    if (source.provider() == MediaProvider::spotify) {
        AppLogger::info(QStringLiteral("Fetching Spotify formats"));
        const ResolvedSourceProbe probe = co_await probeSpotifySource(source, settings, stop);
        AppLogger::info(QStringLiteral("Found ") + QString::number(probe.formats.size()) +
                        QStringLiteral(" Spotify formats"));
        co_return probe.formats;
    }
    const bool fallbackPossible = YoutubeJsRoute::canTake(youtubeJs(), source);
    if (fallbackPossible) {
        // An answer YouTube.js already holds for this URL is used before yt-dlp is started,
        // although the caller did not prefer that route.
        if (const auto cached = youtubeJs().cachedFor(source.effectiveUrl())) {
            co_return cached->formats;
        }
    }
    if (!tools().ytDlpPath()) {
        throw PlainException(QStringLiteral("yt-dlp is not available"));
    }
    AppLogger::info(QStringLiteral("Fetching ") + label(source) + QStringLiteral(" formats"));
    std::exception_ptr failure;
    try {
        // Right after extractVideoInfo for the same link and settings, this is normally answered
        // from the remembered probe.
        const Json probe = co_await extractDesktopData(source.effectiveUrl(), settings, stop);
        const QList<VideoFormat> formats = VideoInfoMap::formatsFromData(probe);
        if (!formats.isEmpty()) {
            AppLogger::info(QStringLiteral("Found ") + QString::number(formats.size()) + QStringLiteral(" formats"));
            co_return formats;
        }
        // An empty list is a valid result when there is no other route; otherwise it counts as a
        // failure of yt-dlp and leads to the fallback.
        if (!fallbackPossible) {
            AppLogger::warning(QStringLiteral("No formats found for ") + label(source));
            co_return formats;
        }
        // Nothing was thrown here, so an exception is made to give the fallback a cause to log.
        const auto noFormats =
            std::make_exception_ptr(PlainException(QStringLiteral("yt-dlp returned no usable formats")));
        const YoutubeJsMediaInfo media = co_await resolveYoutubeJsFallback(source, settings, noFormats);
        co_return media.formats;
    } catch (const YoutubeFallbackExhaustedException& error) {
        // The fallback awaited inside the try has already failed. Without this handler of its own,
        // the general one below would run it a second time.
        AppLogger::error(QStringLiteral("Error fetching formats"), AppLogger::describe(error));
        throw;
    } catch (const CancelledError&) {
        // The first matching handler wins, so this one stands ahead of the general handler: a
        // cancelled probe is neither logged as an error nor retried through YouTube.js.
        throw;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Error fetching formats"), AppLogger::describe(error));
        if (!fallbackPossible) {
            throw;
        }
        failure = std::current_exception();
    }
    const YoutubeJsMediaInfo media = co_await resolveYoutubeJsFallback(source, settings, failure);
    co_return media.formats;
}

QCoro::Task<YoutubeJsMediaInfo> MediaProbe::resolveYoutubeJsFallback(ResolvedMediaSource source, YtDlpSettings settings,
                                                                     std::exception_ptr primaryError) {
    AppLogger::warning(QStringLiteral("Primary yt-dlp YouTube extraction failed; trying YouTube.js fallback"),
                       AppLogger::describe(primaryError));
    std::exception_ptr failure;
    try {
        co_return co_await youtubeJs().resolve(source.effectiveUrl(), settings, false);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("YouTube.js fallback also failed"), AppLogger::describe(error));
        failure = std::current_exception();
    }
    // Carries the YouTube.js failure; the primary one is only logged above. The distinct type
    // tells getAvailableFormats that the fallback has been used up.
    throw YoutubeFallbackExhaustedException(failure);
}

// Completes the arguments, looks for a remembered answer, and only then writes the cookie file and
// runs yt-dlp. Throws when the run fails or its answer is not an object; such a failure leaves the
// remembered probe as it was.
QCoro::Task<MediaProbe::Json> MediaProbe::extractDesktopData(QString link, YtDlpSettings settings,
                                                             std::shared_ptr<StopRequest> stop) {
    requireDownloadableLink(link);
    QStringList args = settings.toExtractionArgs();
    // A choice made in the settings wins over detection, and "--no-js-runtimes" counts as one.
    if (!args.contains(QStringLiteral("--js-runtimes")) && !args.contains(QStringLiteral("--no-js-runtimes"))) {
        const QStringList runtime = co_await tools().detectJsRuntime();
        args << runtime;
    }
    // A proxy from the settings wins likewise. Arguments added here become part of the key, so a
    // changed system proxy leads to a new probe.
    if (!args.contains(QStringLiteral("--proxy"))) {
        const QStringList proxyArgs = co_await proxy().ytDlpArgsFor(link);
        args << proxyArgs;
    }
    // The account takes part in the key, not its cookie file: every run writes a file of its own,
    // whose name would make every probe a new one. Refreshed cookies probe again.
    const std::optional<CookieItem> account = cookies().selectedCookieForUrl(link);
    // With an account this is its id, a space and 64 hex digits, so the cookie text itself does
    // not enter the key. Without one it is empty.
    const QString accountKey =
        account ? account->id() + QLatin1Char(' ') +
                      QString::fromLatin1(
                          QCryptographicHash::hash(account->content().toUtf8(), QCryptographicHash::Sha256).toHex())
                : QString();
    // NUL cannot occur inside a command-line argument, so it keeps the parts apart: the one
    // argument "a b" and the two arguments "a" and "b" give different keys, which a space would
    // not. The playlist switches added later follow from the link and need no place here.
    const QString key = link + QChar(u'\0') + args.join(QChar(u'\0')) + QChar(u'\0') + accountKey;
    // Only one answer is held, with no time limit: it stays until a probe with another key
    // succeeds. It is copied to a local so that the member remains whole for the next call.
    if (_lastProbeKey == key && _lastProbe) {
        const Json remembered = *_lastProbe;
        co_return remembered;
    }
    // From here on a cookie file may exist and must be released on every way out. That is why
    // everything below runs in a try, and why the release appears once for success and once for
    // failure.
    const std::optional<QString> cookieFile = co_await cookies().materializeSelectedCookieForUrl(link);
    if (cookieFile && !cookieFile->isEmpty()) {
        args << QStringLiteral("--cookies") << *cookieFile;
    }
    std::exception_ptr failure;
    try {
        QStringList runArgs = args;
        runArgs << QStringLiteral("--dump-single-json") << QStringLiteral("--skip-download");
        // A playlist is probed by its first entry alone, which spares yt-dlp from walking the
        // whole list. For other links "--no-playlist" picks the video where the link names both a
        // video and a playlist.
        if (MediaUrlClassifier::isLikelyPlaylistUrl(link)) {
            runArgs << QStringLiteral("--playlist-end") << QStringLiteral("1");
        } else {
            runArgs << QStringLiteral("--no-playlist");
        }
        runArgs << link;
        // Read before the arguments are fitted, so that the fitting works from a current version.
        co_await tools().readYtDlpVersionIfStale();
        // Lives until the end of the try block, so whatever protect() sets up for the arguments
        // outlasts the run.
        YtDlpCredentialFile credentials;
        const QStringList startedArgs = credentials.protect(tools().fitForYtDlp(runArgs));
        // No time limit: yt-dlp may take long for a slow site, and Cancel ends it.
        const ToolProcess::Bounds bounds{std::nullopt, ProbeAnswerBounds::maxOutputBytes, stop.get()};
        // The bounds hold a bare pointer to the stop request. The shared pointer in this
        // coroutine's frame keeps it alive across the await, even after cancelProbes has replaced
        // the member.
        const CollectedOutput output = co_await runCollected(*tools().ytDlpPath(), startedArgs, std::nullopt, bounds);
        if (output.exitCode != 0) {
            const QString error = ProbeAnswerBounds::errorText(output.standardError.trimmed());
            throw PlainException(error.isEmpty() ? QStringLiteral("yt-dlp extraction failed") : error);
        }
        // The information comes from the page: nesting past any sane depth is refused unread.
        Json result = BoundedJson::parse<Json>(output.standardOutput.toUtf8());
        // Valid JSON can still be null or a list, while the callers look fields up by name.
        if (!result.is_object()) {
            throw PlainException(QStringLiteral("yt-dlp returned no information object"));
        }
        // The answer is cut in place before it is stored, so the remembered copy is the bounded
        // one and a repeated call does not log the cuts again.
        for (const QString& cut : ProbeAnswerBounds::apply(result)) {
            AppLogger::warning(cut);
        }
        // Key and answer are set together with no await between them, so no other probe can see
        // the key of one link beside the answer of another.
        _lastProbeKey = key;
        _lastProbe = result;
        co_await cookies().releaseMaterializedCookie(cookieFile);
        co_return result;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only on failure. The rethrow keeps the exception type, which the callers need to
    // tell a cancel from an error.
    co_await cookies().releaseMaterializedCookie(cookieFile);
    std::rethrow_exception(failure);
}

void MediaProbe::cancelProbes() {
    // Probes started from now on answer to a new request.
    const std::shared_ptr<StopRequest> stopping = std::exchange(_probeStop, std::make_shared<StopRequest>());
    // Asked after the swap, so a probe started in reaction to the stop already holds the new
    // request.
    stopping->request();
}

QCoro::Task<MediaProbe::ResolvedSourceProbe> MediaProbe::probeSpotifySource(ResolvedMediaSource source,
                                                                            YtDlpSettings settings,
                                                                            std::shared_ptr<StopRequest> stop) {
    // The key is the source URL alone, so a kept match also answers calls made with other
    // settings.
    if (const auto found = _spotifyProbes.find(source.sourceUrl()); found != _spotifyProbes.end()) {
        const ResolvedSourceProbe kept = *found;  // a copy: co_return would move out of the cache
        co_return kept;
    }
    const QStringList candidates = source.candidateUrls();
    const qsizetype total = candidates.size();
    std::exception_ptr lastError;
    for (qsizetype index = 0; index < total; ++index) {
        const QString& candidate = candidates.at(index);
        const QString position = QString::number(index + 1) + QLatin1Char('/') + QString::number(total);
        try {
            // Thrown inside the try, so it counts as a failed candidate like any other error.
            if (!tools().ytDlpPath()) {
                throw PlainException(QStringLiteral("yt-dlp is not available"));
            }
            const Json data = co_await extractDesktopData(candidate, settings, stop);
            const QList<VideoFormat> formats = VideoInfoMap::formatsFromData(data);
            // A candidate without formats is passed over with a warning and leaves lastError
            // unset.
            if (!formats.isEmpty()) {
                const Json entry = VideoInfoMap::representativeEntry(data);
                // Indexing a const JSON object with a missing key is undefined behaviour, so
                // absent fields are turned into null first.
                const auto field = [&entry](const char* key) { return entry.contains(key) ? entry[key] : Json(); };
                ResolvedSourceProbe probe{
                    VideoInfoMap::youtubePlaybackUrl(candidate, field("id"), field("webpage_url")), formats, data};
                // Only a match with formats is kept; after a failure the next call goes through
                // the candidates again.
                _spotifyProbes.insert(source.sourceUrl(), probe);
                // The position counts from one: index 1 of three candidates is logged as "2/3".
                AppLogger::info(index == 0
                                    ? QStringLiteral("Matched Spotify metadata using the precise search")
                                    : QStringLiteral("Matched Spotify metadata using title fallback ") + position);
                co_return probe;
            }
            AppLogger::warning(QStringLiteral("Spotify match ") + position + QStringLiteral(" returned no formats"));
        } catch (const CancelledError&) {
            // Ends the whole search; treated as an ordinary error, a cancel would merely move on
            // to the next candidate.
            throw;
        } catch (const std::exception& error) {
            AppLogger::warning(QStringLiteral("Spotify match ") + position + QStringLiteral(" failed: ") +
                               AppLogger::describe(error));
            lastError = std::current_exception();
        }
    }
    // The last error serves the log only. The caller gets the same message whether candidates
    // failed or had no formats.
    if (lastError) {
        AppLogger::error(QStringLiteral("Spotify matching exhausted every search candidate"),
                         AppLogger::describe(lastError));
    }
    throw PlainException(
        QStringLiteral("Spotify match unavailable: metadata loaded, but no playable YouTube audio source was found."));
}
