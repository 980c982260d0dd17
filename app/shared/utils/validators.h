#pragma once

#include <QString>

#include <optional>

// Checks of what the user types into the free-text fields of the yt-dlp settings screen, before
// the value is taken into the option set. Each answers none when the text is absent, empty or
// acceptable, and otherwise the message to show under the field. Values from files, presets or
// an import are not passed through these.
class Validators {
public:
    Validators() = delete;

    // Seconds as a number or a range: minSleepInterval, maxSleepInterval, sleepRequests,
    // sleepSubtitles, waitForVideo.
    static std::optional<QString> validateSleepInterval(const std::optional<QString>& value);
    // A comma-separated list of yt-dlp language expressions: subtitleLanguages.
    static std::optional<QString> validateLanguageCodes(const std::optional<QString>& value);
    // protocol://host[:port] without credentials or a path: proxy.
    static std::optional<QString> validateProxy(const std::optional<QString>& value);
    // A whole number of bytes with an optional K, M or G: bufferSize.
    static std::optional<QString> validateBufferSize(const std::optional<QString>& value);
    // A number with an optional K, M or G: rateLimit.
    static std::optional<QString> validateRateLimit(const std::optional<QString>& value);
};
