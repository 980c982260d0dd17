/*
 * Decides whether one payload format may be offered and, if so, writes it as a yt-dlp format map.
 * normalizeFormat runs its checks in a row (flags, id, link, MIME type, tracks, codecs) and
 * returns none at the first that fails, so the map is built only after all of them passed. The
 * codec rules are handed to firstMatching as function pointers, which picks the video and the
 * audio codec out of the same list. Nothing but the compiled patterns is kept between calls.
 */
#include "services/downloader/youtube_js/stream_format_rules.h"

#include "services/downloader/youtube_js/payload_values.h"
#include "shared/utils/app_errors.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace StreamFormatRules {

using namespace PayloadValues;

bool isMediaStreamLink(const QUrl& url, const YoutubeEndpoints& endpoints) {
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || !url.userInfo().isEmpty()) {
        return false;
    }
    const QString host = url.host().toLower();
    const QString domain = endpoints.mediaDomain.toLower();
    // The added dot ties the match to a label boundary: with the domain "googlevideo.com",
    // "r1.googlevideo.com" passes and "notgooglevideo.com" does not.
    if (host != domain && !host.endsWith(QLatin1Char('.') + domain)) {
        return false;
    }
    const QString path = url.path().toLower();
    return !path.endsWith(QLatin1String(".mhtml")) && !path.contains(QLatin1String("/storyboard"));
}

bool isVideoCodec(const QString& codec) {
    static const QRegularExpression video(QStringLiteral("^(avc|av01|vp0?8|vp0?9|h26[45]|hev|dvh)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return video.match(codec).hasMatch();
}

bool isAudioCodec(const QString& codec) {
    static const QRegularExpression audio(QStringLiteral("^(mp4a|opus|vorbis|aac|ac-3|ec-3|flac)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return audio.match(codec).hasMatch();
}

namespace {

// A missing or null list gives no codecs, which later makes normalizeFormat refuse just this
// format. A value of another type throws instead, and the exception passes through normalizeFormat
// to its caller.
QStringList codecsOf(const Json& format) {
    const Json& value = at(format, "codecs");
    QStringList codecs;
    if (value.is_null()) {
        return codecs;
    }
    if (!value.is_array()) {
        throw FormatError(QStringLiteral("The codecs of a YouTube.js format are not a list"));
    }
    for (const Json& codec : value) {
        const QString trimmed = text(codec).trimmed();
        if (!trimmed.isEmpty()) {
            codecs << trimmed;
        }
    }
    return codecs;
}

// The list order decides when several codecs match. For "avc1.4d401e" and "mp4a.40.2" the video
// rule returns the first and the audio rule the second.
std::optional<QString> firstMatching(const QStringList& codecs, bool (*rule)(const QString&)) {
    for (const QString& codec : codecs) {
        if (rule(codec)) {
            return codec;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> normalizeFormat(const Json& format, const QString& mediaUserAgent,
                                    const YoutubeEndpoints& endpoints) {
    // A flag counts only as the JSON value true, so a format without these flags goes on to the
    // next checks.
    if (isTrue(at(format, "isDrm")) || isTrue(at(format, "isOtf"))) {
        return std::nullopt;
    }
    static const QRegularExpression formatIdRule(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    // Trimming comes before the match because "$" would also accept a newline at the very end of
    // the id.
    const QString formatId = text(at(format, "formatId")).trimmed();
    if (!formatIdRule.match(formatId).hasMatch()) {
        return std::nullopt;
    }
    const QUrl link(text(at(format, "url")));
    if (!isMediaStreamLink(link, endpoints)) {
        return std::nullopt;
    }
    const QString mimeType = text(at(format, "mimeType")).toLower().trimmed();
    if (!mimeType.startsWith(QLatin1String("video/")) && !mimeType.startsWith(QLatin1String("audio/"))) {
        return std::nullopt;
    }
    const bool hasVideo = isTrue(at(format, "hasVideo"));
    const bool hasAudio = isTrue(at(format, "hasAudio"));
    if (!hasVideo && !hasAudio) {
        return std::nullopt;
    }
    const QStringList codecs = codecsOf(format);
    const std::optional<QString> videoCodec = firstMatching(codecs, isVideoCodec);
    const std::optional<QString> audioCodec = firstMatching(codecs, isAudioCodec);
    // Each track the flags announce needs a recognised codec. This check is also what guarantees
    // that the optionals dereferenced for vcodec and acodec below hold a value.
    if ((hasVideo && !videoCodec) || (hasAudio && !audioCodec)) {
        return std::nullopt;
    }

    const std::optional<qint64> height = positiveInt(at(format, "height"));
    const std::optional<qint64> width = positiveInt(at(format, "width"));
    // The average is preferred; the plain bitrate steps in when the average is missing, zero or
    // not a number.
    std::optional<double> bitrate = positiveNumber(at(format, "averageBitrate"));
    if (!bitrate) {
        bitrate = positiveNumber(at(format, "bitrate"));
    }
    const std::optional<qint64> fileSize = positiveInt(at(format, "contentLength"));
    const QString language = cleanText(at(format, "language"));
    const QString qualityLabel = cleanText(at(format, "qualityLabel"));
    QStringList noteParts;
    if (!qualityLabel.isEmpty()) {
        noteParts << qualityLabel;
    }
    if (!language.isEmpty()) {
        noteParts << language;
    }
    if (isTrue(at(format, "isDrc"))) {
        noteParts << QStringLiteral("DRC");
    }
    const bool audioOnly = hasAudio && !hasVideo;
    // Every accepted type without "webm" in it counts as mp4. So "audio/mp4" gets the extension
    // m4a with the container mp4, while "audio/webm" has webm for both.
    const QString container = mimeType.contains(QLatin1String("webm")) ? QStringLiteral("webm") : QStringLiteral("mp4");
    const QString extension = audioOnly && container == QLatin1String("mp4") ? QStringLiteral("m4a") : container;
    const std::optional<double> fps = positiveNumber(at(format, "fps"));
    const std::optional<qint64> channels = positiveInt(at(format, "audioChannels"));
    const std::optional<double> sampleRate = positiveNumber(at(format, "audioSampleRate"));

    // An ordered_json object keeps insertion order, so the order of the assignments below is the
    // key order of the result. Optional values that were not found leave their key out instead of
    // writing null.
    Json map = Json::object();
    map["format_id"] = formatId.toStdString();
    // The link is written from the QUrl that passed the check, with its percent-encoding kept, not
    // from the payload's raw text.
    map["url"] = link.toString(QUrl::FullyEncoded).toStdString();
    map["protocol"] = "https";
    map["ext"] = extension.toStdString();
    if (width) {
        map["width"] = *width;
    }
    if (height) {
        map["height"] = *height;
    }
    // 1920 and 1080 give "1920x1080". With only one of the two sizes known, a video format gets no
    // resolution at all.
    if (width && height) {
        map["resolution"] = (QString::number(*width) + QLatin1Char('x') + QString::number(*height)).toStdString();
    } else if (!height && audioOnly) {
        map["resolution"] = "audio only";
    }
    if (fps) {
        map["fps"] = *fps;
    }
    if (bitrate) {
        // yt-dlp counts bitrates in kilobits per second, so 128000 becomes 128. A format with both
        // tracks gets the same total as tbr and vbr and no abr.
        const double kilobits = *bitrate / 1000.0;
        map["tbr"] = kilobits;
        if (hasVideo) {
            map["vbr"] = kilobits;
        }
        if (audioOnly) {
            map["abr"] = kilobits;
        }
    }
    if (fileSize) {
        map["filesize"] = *fileSize;
    }
    // "none" is yt-dlp's mark for an absent track. The flags decide here, so a codec listed for a
    // track whose flag is not set is ignored.
    map["vcodec"] = hasVideo ? videoCodec->toStdString() : "none";
    map["acodec"] = hasAudio ? audioCodec->toStdString() : "none";
    if (channels) {
        map["audio_channels"] = *channels;
    }
    if (sampleRate) {
        map["asr"] = *sampleRate;
    }
    if (!language.isEmpty()) {
        map["language"] = language.toStdString();
    }
    if (!noteParts.isEmpty()) {
        map["format_note"] = noteParts.join(QStringLiteral(" \u00b7 ")).toStdString();
    }
    map["container"] = container.toStdString();
    map["dynamic_range"] = "SDR";
    map["source_engine"] = "youtubejs";
    const QString webOrigin = QStringLiteral("https://") + endpoints.webHost;
    // Each element is a pair that begins with a string, which makes the JSON library build an
    // object here and not an array of arrays.
    map["http_headers"] = Json{{"User-Agent", mediaUserAgent.toStdString()},
                               {"Referer", (webOrigin + QLatin1Char('/')).toStdString()},
                               {"Origin", webOrigin.toStdString()}};
    return map;
}

}  // namespace StreamFormatRules
