#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// One subtitle language offered for a probed link: a published subtitle or an automatic
// caption, possibly the track in the video's own spoken language ("original").
class SubtitleTrack {
public:
    SubtitleTrack() = default;

    // The tracks of a video-information map ("subtitles" and "automatic_captions"),
    // de-duplicated by id and sorted: original first, then published before automatic, then by
    // name and language. Never fails; odd values are skipped.
    static QList<SubtitleTrack> fromVideoInfo(const nlohmann::ordered_json& videoInfo);

    const QString& languageCode() const { return _languageCode; }
    const QString& name() const { return _name; }
    bool isAutomatic() const { return _isAutomatic; }
    bool isOriginal() const { return _isOriginal; }
    const std::optional<QString>& ext() const { return _ext; }

    // "auto" or "manual", ":", the language in lower case, and ":original" for an original
    // track, e.g. "manual:pt-br". Two tracks with the same id are the same track.
    QString id() const;
    QString displayName() const;

    bool operator==(const SubtitleTrack& other) const = default;

private:
    static void readSource(const nlohmann::ordered_json& source, QList<SubtitleTrack>& tracks, bool isAutomatic);

    QString _languageCode;
    QString _name;
    bool _isAutomatic = false;
    bool _isOriginal = false;
    std::optional<QString> _ext;
};

Q_DECLARE_METATYPE(SubtitleTrack)
