#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

// Every key the application keeps in the preference store, with its kind and the default its
// readers pass. Nothing writes these defaults into the store.
enum class PreferenceKind { boolean, integer, real, text };

struct PreferenceKey {
    const char* name;
    PreferenceKind kind;
    // The value a reader gets for an absent key; null where the default is "none"
    // (`app_locale`) or depends on another key (`surface_style`, see defaultSurfaceStyle).
    nlohmann::ordered_json defaultValue;
    // Carried by a settings backup.
    bool backup;
};

// A key as the preference store takes it.
inline QString preferenceKey(const char* name) {
    return QString::fromLatin1(name);
}

namespace PreferenceKeys {

inline constexpr const char* themeMode = "theme_mode";
inline constexpr const char* themeColor = "theme_color";
inline constexpr const char* themeVariant = "theme_variant";
inline constexpr const char* appLocale = "app_locale";
inline constexpr const char* languageSetupComplete = "language_setup_complete";
inline constexpr const char* logLevel = "log_level";
inline constexpr const char* deletePreference = "delete_preference";
inline constexpr const char* windowsCloseBehavior = "windows_close_behavior";
inline constexpr const char* appUpdateAutomaticChecks = "app_update_automatic_checks";
inline constexpr const char* appUpdateBackgroundDownloads = "app_update_background_downloads";
inline constexpr const char* surfaceStyle = "surface_style";
inline constexpr const char* liquidGlassEnabled = "liquid_glass_enabled";
inline constexpr const char* glassBlur = "glass_blur";
inline constexpr const char* glassOpacity = "glass_opacity";
inline constexpr const char* glassVibrancy = "glass_vibrancy";
inline constexpr const char* glassRefraction = "glass_refraction";
inline constexpr const char* glassChromaticAberration = "glass_chromatic_aberration";
inline constexpr const char* glassDepthEffect = "glass_depth_effect";
inline constexpr const char* floatingNavigation = "floating_navigation";
inline constexpr const char* motionMode = "motion_mode";
inline constexpr const char* accessibilityTextScale = "accessibility_text_scale";
inline constexpr const char* accessibilityInterfaceScale = "accessibility_interface_scale";
inline constexpr const char* accessibilityBoldText = "accessibility_bold_text";
inline constexpr const char* accessibilityHighContrast = "accessibility_high_contrast";
inline constexpr const char* accessibilityLargerTouchTargets = "accessibility_larger_touch_targets";
inline constexpr const char* accessibilityReduceTransparency = "accessibility_reduce_transparency";
inline constexpr const char* subtitleDefaultsMigratedV4 = "subtitle_defaults_migrated_v4";
inline constexpr const char* youtubeGentleChoiceAskedV1 = "youtube_gentle_choice_asked_v1";
inline constexpr const char* youtubeGentleWarningSeenV1 = "youtube_gentle_warning_seen_v1";

// All 29 keys, backup keys in backup order among them.
const std::vector<PreferenceKey>& all();
// The 24 keys a settings backup carries, in the order a backup lists them.
const QStringList& backupKeys();
// The one key whose default depends on another: 1 while liquid glass is on, else 0.
int defaultSurfaceStyle(bool liquidGlassEnabled);

}  // namespace PreferenceKeys
