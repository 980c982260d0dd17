/*
 * Counts the streams joined in a selector's first alternative, and the multiple-audio and merge
 * checks rest on that count. Separately, it turns chosen format ids into a selector built from
 * height, language or id, looking each id up in the media's format list. Nothing is kept between
 * calls.
 */
#include "services/downloader/format_selector_rules.h"

#include <QRegularExpression>

namespace FormatSelectorRules {

namespace {

// Takes the language before the first "-" or "_", so "en-US" gives "bestaudio[language^=en]",
// which also matches "en-GB". The patterns admit no bracket, "+" or "/", which would change the
// selector's structure.
QString audioSelector(const VideoFormat& format) {
    static const QRegularExpression languageSplit(QStringLiteral("[-_]"));
    static const QRegularExpression languageCode(QStringLiteral("^[A-Za-z]{2,3}$"));
    static const QRegularExpression formatIdChars(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    if (format.language()) {
        const QString piece = format.language()->split(languageSplit).first();
        if (languageCode.match(piece).hasMatch()) {
            return QStringLiteral("bestaudio[language^=") + piece + QLatin1Char(']');
        }
    }
    const QString id = format.formatId().trimmed();
    if (formatIdChars.match(id).hasMatch()) {
        return QStringLiteral("bestaudio[format_id=") + id + QLatin1Char(']');
    }
    return QStringLiteral("bestaudio");
}

}  // namespace

int primaryStreamCount(const std::optional<QString>& selector) {
    const QString primary = selector.value_or(QString()).section(QLatin1Char('/'), 0, 0).trimmed();
    if (primary.isEmpty()) {
        return 0;
    }
    int count = 0;
    // Blank pieces don't count: "137+" gives 1.
    for (const QString& piece : primary.split(QLatin1Char('+'))) {
        if (!piece.trimmed().isEmpty()) {
            ++count;
        }
    }
    return count;
}

bool requestsMultipleAudio(bool audioOnly, const std::optional<QString>& selector) {
    const int count = primaryStreamCount(selector);
    return audioOnly ? count >= 2 : count >= 3;
}

bool mergesStreams(bool audioOnly, const std::optional<QString>& selector) {
    return !audioOnly && primaryStreamCount(selector) >= 2;
}

QString youtubeJsPortableSelector(const YoutubeJsMediaInfo& media, const std::optional<QString>& chosenSelector,
                                  const std::optional<QString>& downloadType) {
    const QStringList chosenIds = chosenSelector.value_or(QString()).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    const VideoFormat* video = nullptr;
    QStringList audioParts;
    for (const VideoFormat& format : media.formats) {
        if (!chosenIds.contains(format.formatId())) {
            continue;
        }
        // The first chosen format with video sets the height limit; one that also carries sound
        // adds no audio part. Audio parts follow the order of the media's list, not of the
        // selector.
        if (format.hasVideo()) {
            if (!video) {
                video = &format;
            }
        } else if (format.hasAudio()) {
            audioParts << audioSelector(format);
        }
    }
    const QString h = video && video->height() ? QStringLiteral("[height<=%1]").arg(*video->height()) : QString();
    const QString audio = audioParts.join(QLatin1Char('+'));
    const QString type = downloadType.value_or(QString());
    if (type == QLatin1String("audio")) {
        return audio.isEmpty() ? QStringLiteral("bestaudio/best") : audio + QStringLiteral("/bestaudio/best");
    }
    if (type == QLatin1String("video")) {
        return QStringLiteral("bestvideo") + h + QStringLiteral("/bestvideo");
    }
    // With a 1080 video and "en" audio this starts
    // "bestvideo[height<=1080]+bestaudio[language^=en]", then drops the language, and last the
    // height limit.
    if (video && !audio.isEmpty()) {
        return QStringLiteral("bestvideo") + h + QLatin1Char('+') + audio + QStringLiteral("/bestvideo") + h +
               QStringLiteral("+bestaudio/best") + h + QStringLiteral("/best");
    }
    // Also reached when no chosen id matches; the height limit is then empty.
    return QStringLiteral("best") + h + QStringLiteral("/bestvideo") + h + QStringLiteral("+bestaudio/bestvideo") + h +
           QStringLiteral("+bestaudio/best");
}

}  // namespace FormatSelectorRules
