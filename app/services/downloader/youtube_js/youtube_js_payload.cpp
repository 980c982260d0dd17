/*
 * Turns the JSON payload of a script into a yt-dlp style information document, a shorter video
 * description and a list of formats. parseBridgePayload checks the payload's identity and video
 * first, then has the helpers normalize formats, thumbnails and captions. What the download cannot
 * do without ends in an exception through refuse, while a single unusable format, thumbnail or
 * caption is dropped. The values that remain are then written into both documents, so a change to
 * a shared field has to be made in each.
 */
#include "services/downloader/youtube_js/youtube_js_payload.h"

#include "services/downloader/youtube_js/payload_values.h"
#include "services/downloader/youtube_js/stream_format_rules.h"
#include "services/downloader/youtube_js_exceptions.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {

using Json = nlohmann::ordered_json;
using namespace PayloadValues;

// The library build the script was made from; a payload from any other build is refused.
constexpr const char* kExpectedLibraryVersion = "18.0.0";

// Because this never returns, the code after a failed check can rely on the checked value, as
// parseBridgePayload does when it dereferences the user agent.
[[noreturn]] void refuse(const char* message) {
    throw YoutubeJsFallbackException(QString::fromLatin1(message));
}

std::optional<QString> validatedMediaUserAgent(const Json& value) {
    const QString agent = text(value).trimmed();
    // The length counts after trimming, with 20 and 220 both allowed. Line breaks and NUL are
    // refused because an HTTP header value, which a user agent is, cannot hold them.
    if (agent.size() < 20 || agent.size() > 220 || agent.contains(QLatin1Char('\r')) ||
        agent.contains(QLatin1Char('\n')) || agent.contains(QChar(u'\0'))) {
        return std::nullopt;
    }
    return agent;
}

std::optional<QString> validatedThumbnail(const Json& value, const YoutubeEndpoints& endpoints) {
    const QUrl url(text(value));
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) {
        return std::nullopt;
    }
    const QString host = url.host().toLower();
    // The added dot makes the match end at a label border: with an image domain "img.test", the
    // host "a.img.test" passes but "badimg.test" does not. The two other hosts must match in full.
    if (!host.endsWith(QLatin1Char('.') + endpoints.imageDomain.toLower()) &&
        host != endpoints.legacyImageHost.toLower() && host != endpoints.channelArtHost.toLower()) {
        return std::nullopt;
    }
    return url.toString(QUrl::FullyEncoded);
}

Json normalizeThumbnails(const Json& value, const YoutubeEndpoints& endpoints) {
    Json thumbnails = Json::array();
    if (!value.is_array()) {
        return thumbnails;
    }
    for (std::size_t index = 0; index < value.size(); ++index) {
        const Json& element = value[index];
        if (!element.is_object()) {
            continue;
        }
        const std::optional<QString> link = validatedThumbnail(at(element, "url"), endpoints);
        if (!link) {
            continue;
        }
        Json thumbnail = Json::object();
        // The id is the position in the source list, not among the kept entries: if element 0 is
        // dropped, the first thumbnail kept has the id "1".
        thumbnail["id"] = std::to_string(index);
        thumbnail["url"] = link->toStdString();
        // A width or height that is not a positive number is left out, and the thumbnail is kept
        // without it.
        if (const auto width = positiveInt(at(element, "width"))) {
            thumbnail["width"] = *width;
        }
        if (const auto height = positiveInt(at(element, "height"))) {
            thumbnail["height"] = *height;
        }
        thumbnails.push_back(std::move(thumbnail));
    }
    return thumbnails;
}

// One caption ready for grouping: the flag picks the group, the language code is the key in it,
// and the entry joins the list under that key.
struct NormalizedCaption {
    QString languageCode;
    bool isAutomatic = false;
    Json entry;
};

bool marksOriginal(const Json& caption, const QString& name, const QString& languageCode) {
    // Matches "orig" or "original" only as a whole part of the code: "en-orig" and "orig_en"
    // match, "origami" does not.
    static const QRegularExpression originalCode(QStringLiteral("(?:^|[-_])orig(?:inal)?(?:$|[-_])"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return isTrue(at(caption, "isOriginal")) || isTrue(at(caption, "is_original")) ||
           name.toLower().contains(QLatin1String("original")) || originalCode.match(languageCode).hasMatch();
}

std::optional<NormalizedCaption> normalizeCaption(const Json& caption, const YoutubeEndpoints& endpoints) {
    // The code becomes an object key in the result, so a blank one, one over 35 characters or one
    // with other signs drops the caption.
    static const QRegularExpression codeRule(QStringLiteral("^[A-Za-z0-9_-]{1,35}$"));
    const QString languageCode = text(at(caption, "languageCode")).trimmed();
    if (!codeRule.match(languageCode).hasMatch()) {
        return std::nullopt;
    }
    QUrl link(text(at(caption, "baseUrl")));
    if (!link.isValid() || link.scheme().toLower() != QLatin1String("https") ||
        !endpoints.isWebHost(link.host(), link.port()) || link.path() != QLatin1String("/api/timedtext")) {
        return std::nullopt;
    }
    // One value per name (the last one given), each name where it first appears; "fmt" becomes
    // WebVTT.
    QList<std::pair<QString, QString>> items;
    const auto put = [&items](const QString& name, const QString& value) {
        for (auto& item : items) {
            if (item.first == name) {
                item.second = value;
                return;
            }
        }
        items.append({name, value});
    };
    for (const auto& [name, value] : QUrlQuery(link).queryItems(QUrl::FullyEncoded)) {
        put(name, value);
    }
    // Set after the copied items so that it overrides a format the link already had:
    // "v=a&fmt=srv3&lang=en" becomes "v=a&fmt=vtt&lang=en". A link without one gets it at the end.
    put(QStringLiteral("fmt"), QStringLiteral("vtt"));
    QUrlQuery query;
    query.setQueryItems(items);
    link.setQuery(query);
    const QString name = cleanText(at(caption, "name"), languageCode);
    Json entry = Json::object();
    entry["url"] = link.toString(QUrl::FullyEncoded).toStdString();
    entry["ext"] = "vtt";
    entry["name"] = name.toStdString();
    entry["is_original"] = marksOriginal(caption, name, languageCode);
    return NormalizedCaption{languageCode, isTrue(at(caption, "isAutomatic")), std::move(entry)};
}

// Captions grouped by language into published subtitles and automatic captions.
std::pair<Json, Json> normalizeCaptions(const Json& value, const YoutubeEndpoints& endpoints) {
    Json subtitles = Json::object();
    Json automatic = Json::object();
    if (!value.is_array()) {
        return {subtitles, automatic};
    }
    for (const Json& element : value) {
        if (!element.is_object()) {
            continue;
        }
        if (std::optional<NormalizedCaption> caption = normalizeCaption(element, endpoints)) {
            Json& group = caption->isAutomatic ? automatic : subtitles;
            // Looking up a language for the first time creates a null entry, which is then made an
            // array. Two captions for "en" in the same group thus end up in one list of two, in
            // payload order.
            Json& list = group[caption->languageCode.toStdString()];
            if (list.is_null()) {
                list = Json::array();
            }
            list.push_back(std::move(caption->entry));
        }
    }
    return {subtitles, automatic};
}

// Gives null for a missing number, so the field stays in the document without a value.
Json positiveOrNull(const std::optional<double>& number) {
    return number ? Json(*number) : Json(nullptr);
}

}  // namespace

YoutubeJsMediaInfo parseBridgePayload(const Json& payload, const QString& requestedLink,
                                      const YoutubeEndpoints& endpoints) {
    // The three values are matched exactly, case included. Moving the script to another library
    // build therefore means changing the expected version along with it, or every payload is
    // refused.
    if (!at(payload, "engine").is_string() || text(at(payload, "engine")) != QLatin1String("youtubejs") ||
        !at(payload, "libraryVersion").is_string() ||
        text(at(payload, "libraryVersion")) != QLatin1String(kExpectedLibraryVersion) ||
        !at(payload, "client").is_string() || text(at(payload, "client")) != QLatin1String("IOS")) {
        refuse("The bundled YouTube.js bridge did not identify itself correctly.");
    }
    if (isTrue(at(payload, "isLive"))) {
        refuse("Live streams are not supported by the YouTube.js fallback.");
    }
    static const QRegularExpression idRule(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    const QString videoId = text(at(payload, "videoId"));
    if (!idRule.match(videoId).hasMatch()) {
        refuse("YouTube.js returned an invalid video ID.");
    }
    // The IDs are compared only if one can be read from the requested link; a link that yields
    // none is no reason to refuse.
    if (const std::optional<QString> requested = endpoints.videoIdFromUrl(requestedLink);
        requested && *requested != videoId) {
        refuse("YouTube.js returned a different video than requested.");
    }
    const Json& formats = at(payload, "formats");
    if (!formats.is_array()) {
        refuse("YouTube.js returned no media formats.");
    }
    // This has to come before the loop, which hands the agent to the normalization of each format.
    const std::optional<QString> mediaUserAgent = validatedMediaUserAgent(at(payload, "mediaUserAgent"));
    if (!mediaUserAgent) {
        refuse("YouTube.js returned an invalid media client identity.");
    }
    Json formatMaps = Json::array();
    QSet<std::string> keptIds;
    bool anyVideo = false;
    bool anyAudio = false;
    for (const Json& format : formats) {
        if (!format.is_object()) {
            continue;
        }
        std::optional<Json> map = StreamFormatRules::normalizeFormat(format, *mediaUserAgent, endpoints);
        // The first format with a given ID is kept and later ones are dropped. Each normalized
        // format must carry "format_id" as a string, since reading it as one throws otherwise.
        if (!map || keptIds.contains((*map)["format_id"].get<std::string>())) {
            continue;
        }
        keptIds.insert((*map)["format_id"].get<std::string>());
        // The value "none" marks a track the format lacks. A single format with both tracks
        // satisfies the check below; otherwise it takes at least one with video and one with
        // audio.
        anyVideo = anyVideo || (*map)["vcodec"] != "none";
        anyAudio = anyAudio || (*map)["acodec"] != "none";
        formatMaps.push_back(std::move(*map));
    }
    if (!anyVideo || !anyAudio) {
        refuse("YouTube.js returned no usable video and audio streams.");
    }

    const QString title = cleanText(at(payload, "title"), videoId);
    const QString description = cleanText(at(payload, "description"));
    const QString channel = cleanText(at(payload, "channel"));
    const Json duration = positiveOrNull(positiveNumber(at(payload, "duration")));
    const Json thumbnails = normalizeThumbnails(at(payload, "thumbnails"), endpoints);
    // The last thumbnail kept in the list becomes the main one. The payload's single "thumbnail"
    // field is used only if the list gave nothing, and it goes through the same host check.
    const std::optional<QString> thumbnail =
        thumbnails.empty() ? validatedThumbnail(at(payload, "thumbnail"), endpoints)
                           : std::optional(QString::fromStdString(thumbnails.back()["url"].get<std::string>()));
    const auto [subtitles, automatic] = normalizeCaptions(at(payload, "captions"), endpoints);
    const std::string watch = endpoints.watchUrl(videoId).toStdString();

    Json info = Json::object();
    info["_type"] = "video";
    info["id"] = videoId.toStdString();
    info["title"] = title.toStdString();
    info["description"] = description.toStdString();
    info["duration"] = duration;
    info["channel"] = channel.toStdString();
    info["uploader"] = channel.toStdString();
    info["webpage_url"] = watch;
    info["original_url"] = watch;
    info["extractor"] = "youtubejs";
    info["extractor_key"] = "YoutubeJsFallback";
    // The thumbnail and caption fields are left out when there is nothing to put in them, whereas
    // an unknown duration is written as null.
    if (thumbnail) {
        info["thumbnail"] = thumbnail->toStdString();
    }
    if (!thumbnails.empty()) {
        info["thumbnails"] = thumbnails;
    }
    if (!subtitles.empty()) {
        info["subtitles"] = subtitles;
    }
    if (!automatic.empty()) {
        info["automatic_captions"] = automatic;
    }
    info["formats"] = formatMaps;
    info["_version"] = Json{{"version", "2026.09.01"}, {"repository", "Tavrane"}};

    // The shorter description uses its own key names, such as "isPlaylist". File size and playlist
    // count are null here, as the payload is read as one single video.
    Json videoInfo = Json::object();
    videoInfo["title"] = title.toStdString();
    videoInfo["id"] = videoId.toStdString();
    if (thumbnail) {
        videoInfo["thumbnail"] = thumbnail->toStdString();
    }
    videoInfo["duration"] = duration;
    videoInfo["uploader"] = channel.toStdString();
    videoInfo["filesize"] = nullptr;
    videoInfo["isPlaylist"] = false;
    videoInfo["playlistCount"] = nullptr;
    videoInfo["sourceEngine"] = "youtubejs";
    if (!subtitles.empty()) {
        videoInfo["subtitles"] = subtitles;
    }
    if (!automatic.empty()) {
        videoInfo["automatic_captions"] = automatic;
    }

    YoutubeJsMediaInfo media;
    media.videoInfo = std::move(videoInfo);
    media.infoJson = std::move(info);
    // The document above took a copy of the format list, so it is still whole here, and the format
    // objects follow the same order as the document's "formats".
    for (const Json& map : formatMaps) {
        media.formats.append(VideoFormat::fromJson(map));
    }
    return media;
}
