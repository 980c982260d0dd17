/*
 * Builds the short labels of a format by trying sources in a fixed order and taking the first that
 * fits. codecVariantLabel puts codecName's answer in front of the container and audio marks, while
 * simpleResolution works from the height or the resolution text.
 */
#include "shared/models/format_labels.h"

#include <QRegularExpression>

#include <cmath>

namespace FormatLabels {

// The value must be finite and fit a qint64, as the cast is undefined otherwise. 127.5 gives 128,
// -2.5 gives -3.
qint64 roundedWhole(double value) {
    return static_cast<qint64>(std::round(value));
}

QString simpleResolution(const VideoFormat& format) {
    // A height of zero or less counts as missing and falls through to the resolution text.
    if (format.height() && *format.height() > 0) {
        return QString::number(*format.height()) + QLatin1Char('p');
    }
    const QString resolution = format.resolution().value_or(QString()).trimmed();
    // Not anchored, so text around the dimensions does no harm; only the number after the x is
    // captured: "1920x1080" gives "1080p".
    static const QRegularExpression dimensions(QStringLiteral(R"(\d+[xX](\d+))"));
    if (const QRegularExpressionMatch match = dimensions.match(resolution); match.hasMatch()) {
        return match.captured(1) + QLatin1Char('p');
    }
    // Tried second, for texts without dimensions: "720P60" gives "720p".
    static const QRegularExpression lines(QStringLiteral(R"((\d{3,4})p)"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = lines.match(resolution); match.hasMatch()) {
        return match.captured(1) + QLatin1Char('p');
    }
    return format.hasVideo() ? QStringLiteral("Unknown") : QStringLiteral("Audio");
}

QString codecName(const std::optional<QString>& codec) {
    const QString given = codec.value_or(QString());
    const QString text = given.trimmed().toLower();
    const auto startsWith = [&text](const char* prefix) { return text.startsWith(QLatin1String(prefix)); };
    const auto contains = [&text](const char* part) { return text.contains(QLatin1String(part)); };
    // "none" marks an absent stream, so it gets the same label as a missing codec.
    if (text.isEmpty() || text == QLatin1String("none")) {
        return QStringLiteral("Unknown codec");
    }
    // Codec strings often carry a profile after the name, as in "av01.0.08M.08", hence prefix
    // tests rather than equality.
    if (startsWith("av01") || text == QLatin1String("av1")) {
        return QStringLiteral("AV1");
    }
    if (startsWith("vp09") || startsWith("vp9")) {
        return QStringLiteral("VP9");
    }
    if (startsWith("vp8")) {
        return QStringLiteral("VP8");
    }
    if (startsWith("avc1") || contains("h264")) {
        return QStringLiteral("H.264");
    }
    if (startsWith("hev1") || startsWith("hvc1") || contains("hevc") || contains("h265")) {
        return QStringLiteral("H.265");
    }
    if (startsWith("mp4a") || contains("aac")) {
        return QStringLiteral("AAC");
    }
    if (contains("opus")) {
        return QStringLiteral("Opus");
    }
    if (contains("vorbis")) {
        return QStringLiteral("Vorbis");
    }
    if (contains("mp3")) {
        return QStringLiteral("MP3");
    }
    // An unlisted codec keeps the part before its first dot in capitals: "dvh1.05.06" gives
    // "DVH1".
    return given.section(QLatin1Char('.'), 0, 0).toUpper();
}

QString codecVariantLabel(const VideoFormat& format) {
    // With video present the label names the video codec, and the audio shows only as the suffix
    // added below.
    QString label = codecName(format.hasVideo() ? format.vcodec() : format.acodec());
    if (format.ext() && !format.ext()->isEmpty()) {
        label += QStringLiteral(" • ") + format.ext()->toUpper();
    }
    if (format.hasVideo() && format.hasAudio()) {
        label += QStringLiteral(" + audio");
    }
    return label;
}

}  // namespace FormatLabels
