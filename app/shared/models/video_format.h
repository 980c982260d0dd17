#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

// One downloadable stream format of a media link, as yt-dlp describes it in the "formats" list
// of its information document. Built only by fromJson, never changed.
class VideoFormat {
public:
    VideoFormat() = default;

    // Reads one element of a format list. Never fails: missing, null or odd values are absent.
    static VideoFormat fromJson(const nlohmann::ordered_json& map);
    // The 25 stored keys ("format_id", then "resolution" to "source_engine"); absent values
    // are null. Reading the result back with fromJson gives the same format.
    nlohmann::ordered_json toJson() const;

    const QString& formatId() const { return _formatId; }
    const std::optional<QString>& resolution() const { return _resolution; }
    const std::optional<QString>& ext() const { return _ext; }
    const std::optional<qint64>& width() const { return _width; }
    const std::optional<qint64>& height() const { return _height; }
    const std::optional<double>& fps() const { return _fps; }
    const std::optional<QString>& vcodec() const { return _vcodec; }
    const std::optional<QString>& acodec() const { return _acodec; }
    const std::optional<qint64>& filesize() const { return _filesize; }
    const std::optional<qint64>& filesizeApprox() const { return _filesizeApprox; }
    const std::optional<double>& tbr() const { return _tbr; }
    const std::optional<double>& vbr() const { return _vbr; }
    const std::optional<double>& abr() const { return _abr; }
    const std::optional<QString>& formatNote() const { return _formatNote; }
    const std::optional<QString>& format() const { return _format; }
    const std::optional<QString>& container() const { return _container; }
    const std::optional<QString>& protocol() const { return _protocol; }
    const std::optional<QString>& dynamicRange() const { return _dynamicRange; }
    const std::optional<QString>& language() const { return _language; }
    const std::optional<double>& languagePreference() const { return _languagePreference; }
    const std::optional<qint64>& audioChannels() const { return _audioChannels; }
    const std::optional<double>& asr() const { return _asr; }
    const std::optional<double>& quality() const { return _quality; }
    const std::optional<double>& sourcePreference() const { return _sourcePreference; }
    const std::optional<QString>& sourceEngine() const { return _sourceEngine; }
    bool hasVideo() const { return _hasVideo; }
    bool hasAudio() const { return _hasAudio; }

    // Whether the format is worth offering: it carries media, and is no storyboard, web page
    // or still image.
    bool isUsableMedia() const;
    // The one-line label of the format chooser, e.g. "1080p • MP4 • avc1.640028 • + audio".
    QString displayName() const;
    QString filesizeDisplay() const;
    QString bitrateDisplay() const;
    std::optional<QString> channelDisplay() const;
    std::optional<QString> sampleRateDisplay() const;
    // The language's flag and its tag in capitals, e.g. "🇧🇷 PT-BR".
    std::optional<QString> languageBadge() const;

    bool operator==(const VideoFormat& other) const = default;

private:
    QString _formatId;
    std::optional<QString> _resolution;
    std::optional<QString> _ext;
    std::optional<qint64> _width;
    std::optional<qint64> _height;
    std::optional<double> _fps;
    std::optional<QString> _vcodec;
    std::optional<QString> _acodec;
    std::optional<qint64> _filesize;
    std::optional<qint64> _filesizeApprox;
    std::optional<double> _tbr;
    std::optional<double> _vbr;
    std::optional<double> _abr;
    std::optional<QString> _formatNote;
    std::optional<QString> _format;
    std::optional<QString> _container;
    std::optional<QString> _protocol;
    std::optional<QString> _dynamicRange;
    std::optional<QString> _language;
    std::optional<double> _languagePreference;
    std::optional<qint64> _audioChannels;
    std::optional<double> _asr;
    std::optional<double> _quality;
    std::optional<double> _sourcePreference;
    std::optional<QString> _sourceEngine;
    bool _hasVideo = false;
    bool _hasAudio = false;
};

Q_DECLARE_METATYPE(VideoFormat)
