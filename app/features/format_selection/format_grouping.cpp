/*
 * Orders formats, gathers them into buckets and builds the texts of a format row. Grouping runs in
 * two stages: groupsOf() collects formats under a text key, then each group is sorted, labelled
 * from its best member and given a sort value by which ordered() ranks the buckets. The functions
 * keep no state and work on copies, so the caller's lists stay as they were. All sorts are stable,
 * so formats that tie keep the order they came in.
 */
#include "features/format_selection/format_grouping.h"

#include "shared/models/format_labels.h"

#include <algorithm>

namespace FormatGrouping {

namespace {

double orZero(const std::optional<double>& value) {
    return value.value_or(0);
}

// The total rate stands in only when the audio rate is absent; an audio rate given as 0 is used as
// it is.
double audioRate(const VideoFormat& format) {
    return format.abr() ? *format.abr() : orZero(format.tbr());
}

// Groups keep the order of their first member.
template <typename KeyOf>
QList<QPair<QString, QList<VideoFormat>>> groupsOf(const QList<VideoFormat>& formats, KeyOf keyOf) {
    QList<QPair<QString, QList<VideoFormat>>> groups;
    for (const VideoFormat& format : formats) {
        const QString key = keyOf(format);
        // A linear search instead of a map, since a map would order the groups by key and lose the
        // order of first appearance.
        auto found =
            std::find_if(groups.begin(), groups.end(), [&key](const auto& group) { return group.first == key; });
        if (found == groups.end()) {
            groups.append({key, {format}});
        } else {
            found->second.append(format);
        }
    }
    return groups;
}

QList<FormatBucket> ordered(QList<FormatBucket> buckets) {
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const FormatBucket& a, const FormatBucket& b) { return a.sortValue > b.sortValue; });
    // Marked after sorting, so that the flag lands on the bucket shown first; an empty list has
    // none to mark.
    if (!buckets.isEmpty()) {
        buckets.first().initiallyExpanded = true;
    }
    return buckets;
}

bool blankText(const std::optional<QString>& text) {
    return !text || text->trimmed().isEmpty();
}

bool namesCodec(const std::optional<QString>& codec) {
    return !blankText(codec) && *codec != QLatin1String("none");
}

}  // namespace

QList<VideoFormat> sortVideo(QList<VideoFormat> formats) {
    std::stable_sort(formats.begin(), formats.end(), [](const VideoFormat& a, const VideoFormat& b) {
        const qint64 heightA = a.height().value_or(0);
        const qint64 heightB = b.height().value_or(0);
        if (heightA != heightB) {
            return heightA > heightB;
        }
        return orZero(a.tbr()) > orZero(b.tbr());
    });
    return formats;
}

QList<VideoFormat> sortAudio(QList<VideoFormat> formats) {
    std::stable_sort(formats.begin(), formats.end(),
                     [](const VideoFormat& a, const VideoFormat& b) { return audioRate(a) > audioRate(b); });
    return formats;
}

QList<FormatBucket> groupVideoFormats(const QList<VideoFormat>& formatsInVideoOrder) {
    // A format of height 1080 gets the key "1080" and the bucket id "video-1080". Without a
    // height, the resolution text becomes the key, so such formats still split into separate
    // buckets.
    const auto groups = groupsOf(formatsInVideoOrder, [](const VideoFormat& format) {
        return format.height() ? QString::number(*format.height()) : FormatLabels::simpleResolution(format);
    });
    QList<FormatBucket> buckets;
    for (const auto& [key, members] : groups) {
        QList<VideoFormat> formats = members;
        std::stable_sort(formats.begin(), formats.end(),
                         [](const VideoFormat& a, const VideoFormat& b) { return orZero(a.tbr()) > orZero(b.tbr()); });
        // A group is created together with its first member, so first() always has an element
        // here.
        const QString label = FormatLabels::simpleResolution(formats.first());
        // Buckets without a height get the sort value 0 and so come after those with a positive
        // height.
        buckets.append({QStringLiteral("video-") + key, label, label + QStringLiteral(" resolution"), formats,
                        static_cast<double>(formats.first().height().value_or(0)), false});
    }
    return ordered(buckets);
}

QList<FormatBucket> groupAudioFormats(const QList<VideoFormat>& formatsInAudioOrder) {
    // Stays optional, unlike audioRate(), so that a missing rate can be told from a rate of 0 and
    // get the "unknown" key.
    const auto rateOf = [](const VideoFormat& format) { return format.abr() ? format.abr() : format.tbr(); };
    const auto groups = groupsOf(formatsInAudioOrder, [&rateOf](const VideoFormat& format) {
        const std::optional<double> rate = rateOf(format);
        return rate ? QString::number(FormatLabels::roundedWhole(*rate)) : QStringLiteral("unknown");
    });
    QList<FormatBucket> buckets;
    for (const auto& [key, members] : groups) {
        const QList<VideoFormat> formats = sortAudio(members);
        const std::optional<double> rate = rateOf(formats.first());
        if (rate) {
            // All members share the rounded rate that formed the key, so the label fits each of
            // them. The sort value is the best member's unrounded rate.
            const QString label = QString::number(FormatLabels::roundedWhole(*rate)) + QStringLiteral(" kbps");
            buckets.append(
                {QStringLiteral("audio-") + key, label, label + QStringLiteral(" audio"), formats, *rate, false});
        } else {
            buckets.append({QStringLiteral("audio-") + key, QStringLiteral("Audio"), QStringLiteral("Other audio"),
                            formats, 0, false});
        }
    }
    return ordered(buckets);
}

QString rowDetails(const VideoFormat& format) {
    QStringList parts;
    if (format.width() && format.height()) {
        parts << QStringLiteral("%1×%2").arg(*format.width()).arg(*format.height());
    }
    // The exact size is preferred to the approximate one; whichever is taken only decides whether
    // a size is shown, and a size of 0 is treated as unknown.
    const std::optional<qint64> size = format.filesize() ? format.filesize() : format.filesizeApprox();
    if (size && *size > 0) {
        parts << format.filesizeDisplay();
    }
    if (orZero(format.tbr()) > 0 || orZero(format.vbr()) > 0 || orZero(format.abr()) > 0) {
        parts << format.bitrateDisplay();
    }
    // A value above 0 also proves that the optional is set, which makes the dereference below
    // valid. A rate of 29.97 reads "30 fps".
    if (orZero(format.fps()) > 0) {
        parts << QString::number(FormatLabels::roundedWhole(*format.fps())) + QStringLiteral(" fps");
    }
    return parts.join(QStringLiteral("  •  "));
}

QStringList rowChips(const VideoFormat& format) {
    QStringList chips;
    // Text of spaces alone counts as blank, so it makes no empty chip.
    if (!blankText(format.formatNote())) {
        chips << *format.formatNote();
    }
    if (!blankText(format.dynamicRange())) {
        chips << format.dynamicRange()->toUpper();
    }
    if (const auto channels = format.channelDisplay()) {
        chips << *channels;
    }
    if (const auto rate = format.sampleRateDisplay()) {
        chips << *rate;
    }
    if (!blankText(format.protocol())) {
        chips << format.protocol()->toUpper();
    }
    // "none" is how yt-dlp marks a stream the format does not have, so a video-only format gets a
    // "V: " chip and no "A: " chip.
    if (namesCodec(format.vcodec())) {
        chips << QStringLiteral("V: ") + *format.vcodec();
    }
    if (namesCodec(format.acodec())) {
        chips << QStringLiteral("A: ") + *format.acodec();
    }
    return chips;
}

}  // namespace FormatGrouping
