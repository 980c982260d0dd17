/*
 * Describes the stored preferences in one table and derives from it the list of keys a settings
 * backup carries. Both lists are built on first use and then shared by reference for the life of
 * the program.
 */
#include "services/storage/preference_keys.h"

using nlohmann::ordered_json;

namespace PreferenceKeys {

const std::vector<PreferenceKey>& all() {
    using K = PreferenceKind;
    // Each row gives name, kind, default and whether a backup carries the key. Row order is
    // significant, since backupKeys() keeps it. A null default marks a key that has no fixed one.
    static const std::vector<PreferenceKey> keys{
        {themeMode, K::text, "system", true},
        {themeColor, K::integer, 0, true},
        {themeVariant, K::text, "defaultVariant", false},
        {appLocale, K::text, nullptr, true},
        {languageSetupComplete, K::boolean, false, false},
        {logLevel, K::integer, 3, true},
        {deletePreference, K::integer, 0, true},
        {windowsCloseBehavior, K::integer, 0, true},
        {appUpdateAutomaticChecks, K::boolean, true, true},
        {appUpdateBackgroundDownloads, K::boolean, true, true},
        {surfaceStyle, K::integer, nullptr, true},
        {liquidGlassEnabled, K::boolean, false, true},
        {glassBlur, K::real, 4.0, true},
        {glassOpacity, K::real, 0.2, true},
        {glassVibrancy, K::real, 1.0, true},
        {glassRefraction, K::real, 0.0, true},
        {glassChromaticAberration, K::boolean, true, true},
        {glassDepthEffect, K::boolean, false, true},
        {floatingNavigation, K::boolean, true, true},
        {motionMode, K::integer, 0, true},
        {accessibilityTextScale, K::real, 1.0, true},
        {accessibilityInterfaceScale, K::real, 1.0, true},
        {accessibilityBoldText, K::boolean, false, true},
        {accessibilityHighContrast, K::boolean, false, true},
        {accessibilityLargerTouchTargets, K::boolean, false, true},
        {accessibilityReduceTransparency, K::boolean, false, true},
        {subtitleDefaultsMigratedV4, K::boolean, false, false},
        {youtubeGentleChoiceAskedV1, K::boolean, false, false},
        {youtubeGentleWarningSeenV1, K::boolean, false, false},
    };
    return keys;
}

const QStringList& backupKeys() {
    // Filtering the table means a key joins or leaves the backup by its last column alone:
    // "theme_color" is carried, "theme_variant" is not. The lambda runs once, when the static is
    // initialised.
    static const QStringList keys = [] {
        QStringList result;
        for (const PreferenceKey& key : all()) {
            if (key.backup) {
                result << QString::fromLatin1(key.name);
            }
        }
        return result;
    }();
    return keys;
}

int defaultSurfaceStyle(bool liquidGlassEnabled) {
    return liquidGlassEnabled ? 1 : 0;
}

}  // namespace PreferenceKeys
