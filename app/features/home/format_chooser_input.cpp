/*
 * Builds the chooser's input from a fresh probe or a stored link. Both ways meet in inputFor,
 * which reads the video id, notice, subtitles and catalog tracks from the same information map, so
 * they differ only in where title, cover and formats come from.
 */
#include "features/home/format_chooser_input.h"

namespace {

using Json = nlohmann::ordered_json;

// Absent, null and non-object input all give no value. A number is kept as its JSON text, so an id
// of 42 becomes "42".
std::optional<QString> infoText(const Json& map, const char* key) {
    if (!map.is_object()) {
        return std::nullopt;
    }
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->is_string() ? QString::fromStdString(found->get<std::string>())
                              : QString::fromStdString(found->dump());
}

FormatChooserInput inputFor(const QString& link, const QString& title, const std::optional<QString>& thumbnail,
                            const QList<VideoFormat>& formats, const Json& info) {
    FormatChooserInput input;
    input.link = link;
    input.title = title;
    input.thumbnail = thumbnail;
    input.formats = formats;
    input.videoId = infoText(info, "id");
    input.sourceNotice = infoText(info, "sourceNotice");
    input.subtitleTracks = SubtitleTrack::fromVideoInfo(info);
    input.catalogTracks = FormatChooserInput::readCatalogTracks(info);
    return input;
}

}  // namespace

FormatChooserInput FormatChooserInput::fromProbe(const QString& link, const QList<VideoFormat>& formats,
                                                 const Json& info) {
    // The default stands in only for an absent or null title; an empty string is kept.
    return inputFor(link, infoText(info, "title").value_or(QStringLiteral("Untitled media")),
                    infoText(info, "thumbnail"), formats, info);
}

FormatChooserInput FormatChooserInput::fromRecentLink(const RecentLink& link) {
    QList<VideoFormat> formats;
    for (const Json& format : link.getFormats()) {
        formats << VideoFormat::fromJson(format);
    }
    return inputFor(link.url(), link.title(), link.thumbnail(), formats, link.getVideoInfo());
}

QList<Json> FormatChooserInput::readCatalogTracks(const Json& info) {
    QList<Json> tracks;
    // The order matters: indexing a const JSON object with a missing key is not allowed, so the
    // key is checked before its value is read.
    if (!info.is_object() || !info.contains("catalogTracks") || !info["catalogTracks"].is_array()) {
        return tracks;
    }
    for (const Json& element : info["catalogTracks"]) {
        if (!element.is_object()) {
            continue;
        }
        const std::optional<QString> sourceUrl = infoText(element, "sourceUrl");
        const std::optional<QString> title = infoText(element, "title");
        // An entry lacking either text is skipped without failing the rest. Accepted entries are
        // copied whole and in order, which keeps optional fields such as a thumbnail available
        // later.
        if (sourceUrl && !sourceUrl->isEmpty() && title && !title->isEmpty()) {
            tracks.append(element);
        }
    }
    return tracks;
}
