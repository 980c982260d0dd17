#pragma once

#include "shared/models/yt_dlp_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// A named yt-dlp option set. Five presets are built into the application and always listed
// first; the user's own presets are kept by PresetsStorageService.
class CustomPreset {
public:
    CustomPreset(QString id, QString name, YtDlpSettings settings, QDateTime createdAt, bool isBuiltIn = false);

    // The identity: a built-in id, or (for a user preset) whatever the creating screen chose.
    const QString& id() const { return _id; }
    const QString& name() const { return _name; }
    const YtDlpSettings& settings() const { return _settings; }
    const QDateTime& createdAt() const { return _createdAt; }
    bool isBuiltIn() const { return _isBuiltIn; }

    // {"id", "name", "settings", "createdAt" (epoch milliseconds), "isBuiltIn"} in this order.
    nlohmann::ordered_json toJson() const;
    // Strict read: "id" and "name" strings, "settings" an object, "createdAt" an integer of
    // epoch milliseconds within the representable range, "isBuiltIn" a boolean or absent.
    // Throws JsonTypeError otherwise.
    static CustomPreset fromJson(const nlohmann::ordered_json& json);

    // The same preset with another option set; the result is never a built-in preset.
    CustomPreset copyWith(const YtDlpSettings& settings) const;

    // The five built-in presets, newly made (stamped with the current time), in their fixed
    // order: default, speed, resilient, gentle_youtube, limited_bandwidth.
    static QList<CustomPreset> builtInPresets();
    static CustomPreset defaultPreset();
    static CustomPreset speedPreset();
    static CustomPreset resilientPreset();
    static CustomPreset gentleYouTubePreset();
    static CustomPreset limitedBandwidthPreset();

private:
    QString _id;
    QString _name;
    YtDlpSettings _settings;
    QDateTime _createdAt;
    bool _isBuiltIn;
};
