/*
 * Reads one stream description into typed optional fields, writes it back, and builds the texts
 * shown for it. fromJson does the interpreting: it reads the fields and settles once whether the
 * format has video and audio, and isUsableMedia and displayName rely on those two flags. The
 * display methods compute their text from the fields at each call and change nothing. Absence is
 * kept as an empty optional throughout, so each of them chooses its own fallback: a fixed word,
 * another field or no text at all.
 */
#include "shared/models/video_format.h"

#include "shared/models/json_values.h"
#include "shared/models/language_flag.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

using JsonValues::Json;
using JsonValues::optionalNumber;
using JsonValues::optionalText;

// A count or size: only values above zero count, cut toward zero.
std::optional<qint64> positiveInteger(const Json& map, const char* key) {
    const auto number = optionalNumber(map, key);
    // The upper bound lies just under 2^63, about 9.22e18, beyond which the cast would be
    // undefined. A value between 0 and 1 passes and is cut to 0, so a present value may still be
    // 0; the height and channel tests below ask for at least 1.
    if (!number || *number <= 0 || *number >= 9.2e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(*number);
}

// A missing codec and the word "none" in any letter case both mean that the stream is not there.
bool carries(const std::optional<QString>& codec) {
    return codec && codec->toLower() != QLatin1String("none");
}

// The comparison is exact, letter case included.
bool presentAndNot(const std::optional<QString>& text, QLatin1String excluded) {
    return text && *text != excluded;
}

// `numerator / denominator` with a fixed count of decimals, halves away from zero.
QString fixed(double numerator, double denominator, int decimals) {
    // Scales first, rounds to a whole number and scales back, so that std::round decides the
    // halves and not the number formatting. 1280 over 1024 with one decimal gives 12.5, then 13,
    // then "1.3".
    const double scale = std::pow(10.0, decimals);
    return QString::number(std::round(numerator * scale / denominator) / scale, 'f', decimals);
}

Json textOrNull(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json();
}

template <typename Number>
Json numberOrNull(const std::optional<Number>& value) {
    return value ? Json(*value) : Json();
}

}  // namespace

VideoFormat VideoFormat::fromJson(const Json& map) {
    VideoFormat f;
    f._vcodec = optionalText(map, "vcodec");
    f._acodec = optionalText(map, "acodec");
    f._ext = optionalText(map, "ext");
    const auto videoExt = optionalText(map, "video_ext");
    const auto audioExt = optionalText(map, "audio_ext");

    // Without any codec information a video container's extension is taken to hold both.
    static const QStringList containers{QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("webm"),
                                        QStringLiteral("mov"), QStringLiteral("avi"), QStringLiteral("flv"),
                                        QStringLiteral("m4v"), QStringLiteral("ts")};
    // The guess needs both codecs to be absent. A codec given as "none" is information too and
    // rules it out: "mp4" with no codecs counts as video and audio, while "webm" with only an
    // audio codec does not get video from its extension.
    const bool containerGuess = !f._vcodec && !f._acodec && f._ext && containers.contains(f._ext->toLower());

    const Json& formatId = JsonValues::member(map, "format_id");
    const Json& id = JsonValues::member(map, "id");
    // "format_id" wins, "id" stands in when it is missing or null, and with neither the id is an
    // empty text.
    f._formatId = !formatId.is_null() ? JsonValues::textForm(formatId)
                  : !id.is_null()     ? JsonValues::textForm(id)
                                      : QString();

    f._width = positiveInteger(map, "width");
    f._height = positiveInteger(map, "height");
    f._filesize = positiveInteger(map, "filesize");
    f._filesizeApprox = positiveInteger(map, "filesize_approx");
    f._audioChannels = positiveInteger(map, "audio_channels");

    f._fps = optionalNumber(map, "fps");
    f._tbr = optionalNumber(map, "tbr");
    f._vbr = optionalNumber(map, "vbr");
    f._abr = optionalNumber(map, "abr");
    f._languagePreference = optionalNumber(map, "language_preference");
    f._asr = optionalNumber(map, "asr");
    f._quality = optionalNumber(map, "quality");
    f._sourcePreference = optionalNumber(map, "source_preference");

    f._resolution = optionalText(map, "resolution");
    f._formatNote = optionalText(map, "format_note");
    f._format = optionalText(map, "format");
    f._container = optionalText(map, "container");
    f._protocol = optionalText(map, "protocol");
    f._dynamicRange = optionalText(map, "dynamic_range");
    f._language = optionalText(map, "language");
    f._sourceEngine = optionalText(map, "source_engine");

    // Any one source is enough, so a format whose video codec is "none" still has video when
    // "video_ext" names something else.
    f._hasVideo = carries(f._vcodec) || carries(videoExt) || containerGuess;
    f._hasAudio = carries(f._acodec) || carries(audioExt) || containerGuess;
    return f;
}

Json VideoFormat::toJson() const {
    // Every key is written even when its value is absent, so all formats produce the same keys in
    // the same order.
    Json map = Json::object();
    map["format_id"] = _formatId.toStdString();
    map["resolution"] = textOrNull(_resolution);
    map["ext"] = textOrNull(_ext);
    map["width"] = numberOrNull(_width);
    map["height"] = numberOrNull(_height);
    map["fps"] = numberOrNull(_fps);
    map["vcodec"] = textOrNull(_vcodec);
    map["acodec"] = textOrNull(_acodec);
    map["filesize"] = numberOrNull(_filesize);
    map["filesize_approx"] = numberOrNull(_filesizeApprox);
    map["tbr"] = numberOrNull(_tbr);
    map["vbr"] = numberOrNull(_vbr);
    map["abr"] = numberOrNull(_abr);
    map["format_note"] = textOrNull(_formatNote);
    map["format"] = textOrNull(_format);
    map["container"] = textOrNull(_container);
    map["protocol"] = textOrNull(_protocol);
    map["dynamic_range"] = textOrNull(_dynamicRange);
    map["language"] = textOrNull(_language);
    map["language_preference"] = numberOrNull(_languagePreference);
    map["audio_channels"] = numberOrNull(_audioChannels);
    map["asr"] = numberOrNull(_asr);
    map["quality"] = numberOrNull(_quality);
    map["source_preference"] = numberOrNull(_sourcePreference);
    map["source_engine"] = textOrNull(_sourceEngine);
    return map;
}

bool VideoFormat::isUsableMedia() const {
    static const QStringList pageOrImage{QStringLiteral("mhtml"), QStringLiteral("html"), QStringLiteral("htm"),
                                         QStringLiteral("jpg"),   QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("webp"),  QStringLiteral("avif")};
    // A format that neither codecs, extensions nor the container guess credit with media is
    // refused before its id or type is looked at.
    if (!_hasVideo && !_hasAudio) {
        return false;
    }
    if (_formatId.toLower().startsWith(QLatin1String("sb"))) {
        return false;  // storyboard image tracks
    }
    if (_ext && pageOrImage.contains(_ext->toLower())) {
        return false;
    }
    // A missing protocol does not count against the format.
    return !(_protocol && _protocol->toLower() == QLatin1String("mhtml"));
}

QString VideoFormat::displayName() const {
    QStringList parts;
    // These placeholder texts are treated like a missing resolution. With "unknown" and a height
    // of 720 the label starts with "720p"; without a height it starts with "Video", or with
    // "Audio" when there is no video. A format with neither gets no first part.
    if (!_resolution || *_resolution == QLatin1String("0p") || *_resolution == QLatin1String("unknown")) {
        if (_height && *_height >= 1) {
            parts << QString::number(*_height) + QLatin1Char('p');
        } else if (_hasVideo) {
            parts << QStringLiteral("Video");
        } else if (_hasAudio) {
            parts << QStringLiteral("Audio");
        }
    } else {
        parts << *_resolution;
    }
    if (_ext) {
        parts << _ext->toUpper();
    }
    if (_formatNote && !_formatNote->isEmpty() && *_formatNote != QLatin1String("none") &&
        *_formatNote != QLatin1String("unknown")) {
        parts << *_formatNote;
    }
    // The video codec is shown by name, while audio is only marked as present.
    if (presentAndNot(_vcodec, QLatin1String("none"))) {
        parts << *_vcodec;
    }
    if (_hasAudio && presentAndNot(_acodec, QLatin1String("none"))) {
        parts << QStringLiteral("+ audio");
    }
    // Reached when there is no resolution, height, media flag, extension, usable note or codec to
    // show; the id then tells the formats apart.
    if (parts.isEmpty()) {
        return QStringLiteral("Format ") + _formatId;
    }
    return parts.join(QStringLiteral(" \u2022 "));
}

QString VideoFormat::filesizeDisplay() const {
    // The exact size is preferred. The estimate is used only without it and is marked with a
    // tilde, so an estimate of 5242880 bytes reads "~5.0 MB".
    const auto size = _filesize ? _filesize : _filesizeApprox;
    if (!size) {
        return QStringLiteral("Unknown size");
    }
    const QString prefix = _filesize ? QString() : QStringLiteral("~");
    constexpr double kilo = 1024;
    const auto bytes = static_cast<double>(*size);
    // The units are steps of 1024 and each limit belongs to the larger unit: 1023 gives "1023 B",
    // 1024 gives "1.0 KB" and 1610612736 gives "1.50 GB". Whole bytes are printed from the
    // integer, without decimals.
    if (bytes < kilo) {
        return prefix + QString::number(*size) + QStringLiteral(" B");
    }
    if (bytes < kilo * kilo) {
        return prefix + fixed(bytes, kilo, 1) + QStringLiteral(" KB");
    }
    if (bytes < kilo * kilo * kilo) {
        return prefix + fixed(bytes, kilo * kilo, 1) + QStringLiteral(" MB");
    }
    return prefix + fixed(bytes, kilo * kilo * kilo, 2) + QStringLiteral(" GB");
}

QString VideoFormat::bitrateDisplay() const {
    std::optional<double> rate = _tbr;
    // The total rate wins when known. Otherwise video and audio are added if both are known, and a
    // single known one stands alone. 2500.3 and 129.5 add up to 2629.8 and show as "2630 kbps".
    if (!rate && _vbr && _abr) {
        rate = *_vbr + *_abr;
    } else if (!rate) {
        rate = _vbr ? _vbr : _abr;
    }
    if (!rate) {
        return QStringLiteral("Unknown");
    }
    return fixed(*rate, 1, 0) + QStringLiteral(" kbps");
}

// One and two channels have names; 6 gives "6 channels". An absent count or a count of 0 gives no
// text.
std::optional<QString> VideoFormat::channelDisplay() const {
    if (!_audioChannels || *_audioChannels < 1) {
        return std::nullopt;
    }
    if (*_audioChannels == 1) {
        return QStringLiteral("Mono \u00B7 1 ch");
    }
    if (*_audioChannels == 2) {
        return QStringLiteral("Stereo \u00B7 2 ch");
    }
    return QString::number(*_audioChannels) + QStringLiteral(" channels");
}

std::optional<QString> VideoFormat::sampleRateDisplay() const {
    if (!_asr || *_asr <= 0) {
        return std::nullopt;
    }
    if (*_asr < 1000) {
        return fixed(*_asr, 1, 0) + QStringLiteral(" Hz");
    }
    // Whole kilohertz are shown without a decimal, others with one: 48000 gives "48 kHz", 44100
    // gives "44.1 kHz" and 22050 is rounded up to "22.1 kHz".
    const bool whole = std::fmod(*_asr, 1000) == 0;
    return fixed(*_asr, 1000, whole ? 0 : 1) + QStringLiteral(" kHz");
}

std::optional<QString> VideoFormat::languageBadge() const {
    if (!_language) {
        return std::nullopt;
    }
    // A tag of spaces alone counts as absent. The flag lookup gets the trimmed tag as written;
    // only the visible text is put in capitals with hyphens, so "pt_BR" is shown as "PT-BR".
    const QString language = _language->trimmed();
    if (language.isEmpty()) {
        return std::nullopt;
    }
    return languageFlag(language) + QLatin1Char(' ') + language.toUpper().replace(QLatin1Char('_'), QLatin1Char('-'));
}
