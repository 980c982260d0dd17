/*
 * Turns the subtitle maps of a video-information document into a flat, ordered list of tracks.
 * fromVideoInfo has readSource append the published subtitles and then the automatic captions,
 * merges tracks with equal ids, and sorts what remains. Each language key can give up to two
 * tracks from one map, an original and another one, and the id built from kind, language and
 * original mark keeps them apart.
 */
#include "shared/models/subtitle_track.h"

#include "shared/models/json_values.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

using JsonValues::Json;

// Gives an empty text for a missing or null member, so callers need only one test for absence.
QString trimmedText(const Json& entry, const char* key) {
    const Json& value = JsonValues::member(entry, key);
    return value.is_null() ? QString() : JsonValues::textForm(value).trimmed();
}

// The link must parse strictly, use http or https in any letter case, and name a host; a relative
// path or a "data:" link is refused.
bool hasWebLink(const Json& entry) {
    const QUrl url(trimmedText(entry, "url"), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isOriginalCandidate(const QString& languageKey, const Json& entry) {
    // Only a JSON true settles the matter at once. Any other value, the text "true" included,
    // leaves the decision to the key and the name.
    if (JsonValues::member(entry, "is_original") == Json(true)) {
        return true;
    }
    static const QRegularExpression originalMarker(QStringLiteral("(?:^|[-_])orig(?:inal)?(?:$|[-_])"));
    const QString label = (languageKey + QLatin1Char(' ') + trimmedText(entry, "name")).toLower();
    return label.contains(QLatin1String("original")) || originalMarker.match(label).hasMatch();
}

}  // namespace

QString SubtitleTrack::id() const {
    return (_isAutomatic ? QStringLiteral("auto:") : QStringLiteral("manual:")) + _languageCode.toLower() +
           (_isOriginal ? QStringLiteral(":original") : QString());
}

QString SubtitleTrack::displayName() const {
    const QString trimmed = _name.trimmed();
    return trimmed.isEmpty() ? _languageCode : trimmed;
}

void SubtitleTrack::readSource(const Json& source, QList<SubtitleTrack>& tracks, bool isAutomatic) {
    if (!source.is_object()) {
        return;
    }
    // Allows 1 to 35 characters, the first a letter or digit. A key that fails is skipped together
    // with all its entries.
    static const QRegularExpression languageKeyPattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,34}$"));
    for (const auto& [key, entries] : source.items()) {
        const QString languageKey = QString::fromStdString(key).trimmed();
        if (!languageKeyPattern.match(languageKey).hasMatch() || !entries.is_array()) {
            continue;
        }
        const Json* original = nullptr;
        const Json* other = nullptr;
        for (const Json& entry : entries) {
            if (!entry.is_object() || !hasWebLink(entry)) {
                continue;
            }
            // The slot is a reference to one of the two pointers, so the assignment below fills
            // the group this entry belongs to. The first usable entry of each group wins and later
            // ones are ignored, which leaves one format per group. The pointers lead into the
            // source document, which is not changed meanwhile.
            const Json*& slot = isOriginalCandidate(languageKey, entry) ? original : other;
            if (!slot) {
                slot = &entry;
            }
        }
        for (const Json* chosen : {original, other}) {
            if (!chosen) {
                continue;
            }
            SubtitleTrack track;
            track._languageCode = languageKey;
            const QString name = trimmedText(*chosen, "name");
            track._name = name.isEmpty() ? languageKey : name;
            track._isAutomatic = isAutomatic;
            // Gives the same answer as the grouping above, since the key and the entry are the
            // same.
            track._isOriginal = isOriginalCandidate(languageKey, *chosen);
            const QString ext = trimmedText(*chosen, "ext").toLower();
            if (!ext.isEmpty()) {
                track._ext = ext;
            }
            tracks.append(track);
        }
    }
}

QList<SubtitleTrack> SubtitleTrack::fromVideoInfo(const Json& videoInfo) {
    QList<SubtitleTrack> read;
    readSource(JsonValues::member(videoInfo, "subtitles"), read, false);
    readSource(JsonValues::member(videoInfo, "automatic_captions"), read, true);

    // A later track with an id already seen takes the earlier one's place.
    QList<SubtitleTrack> tracks;
    QHash<QString, qsizetype> positions;
    for (const SubtitleTrack& track : read) {
        const QString id = track.id();
        const auto seen = positions.constFind(id);
        if (seen != positions.constEnd()) {
            // Replacing in place keeps the stored positions right. Ids ignore letter case, so the
            // keys "en" and "EN" in one map meet here and the one read later stays.
            tracks[*seen] = track;
        } else {
            positions.insert(id, tracks.size());
            tracks.append(track);
        }
    }

    // Two tracks that tie on every step would have the same kind, original mark and lower-case
    // language, and so the same id. The merge above has removed such pairs, so the order is fully
    // determined although std::sort is not stable.
    std::sort(tracks.begin(), tracks.end(), [](const SubtitleTrack& a, const SubtitleTrack& b) {
        if (a._isOriginal != b._isOriginal) {
            return a._isOriginal;
        }
        if (a._isAutomatic != b._isAutomatic) {
            return !a._isAutomatic;
        }
        if (const int byName = QString::compare(a.displayName().toLower(), b.displayName().toLower()); byName != 0) {
            return byName < 0;
        }
        return QString::compare(a._languageCode.toLower(), b._languageCode.toLower()) < 0;
    });
    return tracks;
}
