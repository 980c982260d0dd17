#pragma once

#include "shared/models/json_type_error.h"
#include "shared/models/yt_dlp_settings_fields.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace yt_dlp_settings_detail {
// A change slot of copyWith: "not given" for every field; for the two optional texts a given
// value is the new text, so a slot can never clear them.
template <typename T>
struct ChangeSlot {
    using type = std::optional<T>;
};
template <typename T>
struct ChangeSlot<std::optional<T>> {
    using type = std::optional<T>;
};
}  // namespace yt_dlp_settings_detail

// The immutable yt-dlp option set: every option the application stores, the per-download
// choices of one job and the options carried along but never offered to the user.
// The full field list with defaults is in yt_dlp_settings_fields.h.
//
// Changed only through copyWith; every value that is stored, updated or imported goes through
// normalizedForAppPolicy first. No value equality is defined on purpose: callers compare
// fields or JSON forms.
class YtDlpSettings {
public:
    // Each field but the three marked Fixed (sourceAddress, audioQuality, customArgs) has a
    // slot; give only the fields to change, in field order:
    //   settings.copyWith({.retries = 5, .proxy = QStringLiteral("socks5://127.0.0.1:1080")})
    struct Changes {
#define TAVRANE_CHANGE_Kept(Type, name) yt_dlp_settings_detail::ChangeSlot<Type>::type name;
#define TAVRANE_CHANGE_Reset(Type, name) yt_dlp_settings_detail::ChangeSlot<Type>::type name;
#define TAVRANE_CHANGE_Fixed(Type, name)
#define TAVRANE_FIELD(Type, name, defaultValue, policy) TAVRANE_CHANGE_##policy(Type, name)
        TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD
#undef TAVRANE_CHANGE_Fixed
#undef TAVRANE_CHANGE_Reset
#undef TAVRANE_CHANGE_Kept
    };

    // Every field at its default (the value of an empty JSON object).
    YtDlpSettings() = default;

#define TAVRANE_FIELD(Type, name, defaultValue, policy) \
    const Type& name() const {                          \
        return _##name;                                 \
    }
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD

    // The JSON object of all 94 fields in field order; absent optional texts are null.
    nlohmann::ordered_json toJson() const;

    // Reads an option set from a JSON object. Missing keys and nulls take the defaults; the
    // legacy key "sleepInterval" fills the sleep interval when "minSleepInterval" is empty.
    // Nothing is coerced: a value of the wrong JSON type (a string for an integer, 4.0 for an
    // integer, a non-object) throws JsonTypeError.
    static YtDlpSettings fromJson(const nlohmann::ordered_json& json);

    // A copy with the given fields changed; fields not given (or given as absent) are kept.
    YtDlpSettings copyWith(const Changes& changes) const;

    // A copy with the 50 options the application does not expose back at their defaults.
    // Idempotent.
    YtDlpSettings normalizedForAppPolicy() const;

    // A copy whose settings that make yt-dlp start another program or fetch remote code
    // (the runtime path and remote components) come from `local`, the value the user chose
    // on this machine. Used for option sets read from a backup or import, so a file from
    // elsewhere cannot point yt-dlp at an executable or at remote scripts.
    YtDlpSettings withExecutionChoicesOf(const YtDlpSettings& local) const;

    // The yt-dlp arguments of a download run; the caller appends its own after them.
    QStringList toYtDlpArgs() const;
    // The yt-dlp arguments of a metadata and format probe; the caller appends its own.
    QStringList toExtractionArgs() const;

private:
    // The --no-js-runtimes / --js-runtimes / --remote-components part both lists share.
    void appendScriptArgs(QStringList& args) const;
    // The network arguments both lists share, from --proxy up to -4/-6.
    void appendConnectionArgs(QStringList& args) const;

#define TAVRANE_FIELD(Type, name, defaultValue, policy) Type _##name = defaultValue;
    TAVRANE_YT_DLP_SETTINGS_FIELDS(TAVRANE_FIELD)
#undef TAVRANE_FIELD
};
