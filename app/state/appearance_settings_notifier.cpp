/*
 * Holds the appearance settings in memory in front of the preference store. The first call of
 * settings() fills the state through read(), and setters go through change() to update(), which
 * replaces the state, signals and asks the writer to store. After the quiet period the writer
 * calls writeAll(), which takes the state as it stands then, so several changes share one write.
 * reload() goes the other way and replaces the state from the store.
 */
#include "state/appearance_settings_notifier.h"

#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;
namespace Keys = PreferenceKeys;
}  // namespace

// The writer is given a callback rather than values, so nothing is captured until a write starts.
// Each request restarts the 300 ms.
AppearanceSettingsNotifier::AppearanceSettingsNotifier(StorageService& storage, QObject* parent)
    : QObject(parent), _storage(storage), _writer([this] { return writeAll(); }, 300ms) {}

// Builds a complete state from the store without touching the held one. Both scales are clamped on
// the way in: a stored text scale of 2.0 becomes 1.6, and an interface scale of 2.0 becomes 1.2.
AppAppearanceSettings AppearanceSettingsNotifier::read() const {
    const StorageService& s = _storage;
    AppAppearanceSettings::Glass glass;
    // The glass numbers are taken as stored, with no range applied here.
    glass.blur = s.getDouble(preferenceKey(Keys::glassBlur), 4.0);
    glass.opacity = s.getDouble(preferenceKey(Keys::glassOpacity), 0.2);
    glass.vibrancy = s.getDouble(preferenceKey(Keys::glassVibrancy), 1.0);
    glass.refraction = s.getDouble(preferenceKey(Keys::glassRefraction), 0.0);
    glass.chromaticAberration = s.getBool(preferenceKey(Keys::glassChromaticAberration), true);
    glass.depthEffect = s.getBool(preferenceKey(Keys::glassDepthEffect), false);
    // Kept at 64 bits until its range is tested below, so a huge number can't be narrowed into a
    // valid mode; a stored 7 gives `system`.
    const qint64 motion = s.getInt(preferenceKey(Keys::motionMode), 0);
    // The liquid-glass style is never offered: whatever "surface_style" holds, the state is
    // `expressive`.
    return AppAppearanceSettings(
        glass,
        {.surfaceStyle = AppSurfaceStyle::expressive,
         .floatingNavigation = s.getBool(preferenceKey(Keys::floatingNavigation), true),
         .motionMode = motion >= 0 && motion <= 2 ? AppMotionMode(motion) : AppMotionMode::system,
         .textScale = std::clamp(s.getDouble(preferenceKey(Keys::accessibilityTextScale), 1.0), 0.8, 1.6),
         .interfaceScale = std::clamp(s.getDouble(preferenceKey(Keys::accessibilityInterfaceScale), 1.0), 0.8, 1.2),
         .boldText = s.getBool(preferenceKey(Keys::accessibilityBoldText), false),
         .highContrast = s.getBool(preferenceKey(Keys::accessibilityHighContrast), false),
         .largerTouchTargets = s.getBool(preferenceKey(Keys::accessibilityLargerTouchTargets), false),
         .reduceTransparency = s.getBool(preferenceKey(Keys::accessibilityReduceTransparency), false)});
}

// The reference follows later changes, so a caller that needs the old values must copy them.
const AppAppearanceSettings& AppearanceSettingsNotifier::settings() const {
    if (!_settings) {
        _settings = read();
    }
    return *_settings;
}

QCoro::Task<bool> AppearanceSettingsNotifier::update(const AppAppearanceSettings& settings) {
    // With nothing read yet this counts as a change, and the store is not consulted to compare.
    const bool differs = !_settings || !(*_settings == settings);
    _settings = settings;
    if (differs) {
        emit changed();
    }
    // Requested even when nothing differs, so setting the same values again retries a store that
    // failed.
    co_return co_await _writer.request();
}

void AppearanceSettingsNotifier::change(const AppAppearanceSettings::Changes& changes) {
    // The temporary state lives only for this statement, which suffices because update() copies it
    // before it first suspends. The dropped task still runs to its end, and failures arrive
    // through storeFailed.
    update(settings().copyWith(changes));
}

void AppearanceSettingsNotifier::setMotionMode(AppMotionMode value) {
    // QML may hand over any number.
    if (int(value) >= 0 && int(value) <= 2) {
        change({.motionMode = value});
    }
}

void AppearanceSettingsNotifier::reload() {
    // A copy, since the next line overwrites the held state. If nothing was read before, this call
    // reads the store first, so both sides normally match and no signal is sent.
    const AppAppearanceSettings previous = settings();
    _settings = read();
    if (!(*_settings == previous)) {
        emit changed();
    }
}

QCoro::Task<bool> AppearanceSettingsNotifier::writeAll() {
    // The state as it is now: later changes are written by the next write.
    const AppAppearanceSettings s = settings();
    const AppAppearanceSettings::Glass& glass = s.glass();
    StorageService& store = _storage;
    // Every store call below is made before the first result is awaited, so all sixteen values
    // come from the same state. The key is kept beside its task to name it if it fails.
    std::vector<std::pair<QString, QCoro::Task<bool>>> writes;
    writes.emplace_back(preferenceKey(Keys::surfaceStyle),
                        store.setInt(preferenceKey(Keys::surfaceStyle), int(s.surfaceStyle())));
    // Not part of the state and not looked at by read(); it is stored as false each time.
    writes.emplace_back(preferenceKey(Keys::liquidGlassEnabled),
                        store.setBool(preferenceKey(Keys::liquidGlassEnabled), false));
    writes.emplace_back(preferenceKey(Keys::glassBlur), store.setDouble(preferenceKey(Keys::glassBlur), glass.blur));
    writes.emplace_back(preferenceKey(Keys::glassOpacity),
                        store.setDouble(preferenceKey(Keys::glassOpacity), glass.opacity));
    writes.emplace_back(preferenceKey(Keys::glassVibrancy),
                        store.setDouble(preferenceKey(Keys::glassVibrancy), glass.vibrancy));
    writes.emplace_back(preferenceKey(Keys::glassRefraction),
                        store.setDouble(preferenceKey(Keys::glassRefraction), glass.refraction));
    writes.emplace_back(preferenceKey(Keys::glassChromaticAberration),
                        store.setBool(preferenceKey(Keys::glassChromaticAberration), glass.chromaticAberration));
    writes.emplace_back(preferenceKey(Keys::glassDepthEffect),
                        store.setBool(preferenceKey(Keys::glassDepthEffect), glass.depthEffect));
    writes.emplace_back(preferenceKey(Keys::floatingNavigation),
                        store.setBool(preferenceKey(Keys::floatingNavigation), s.floatingNavigation()));
    writes.emplace_back(preferenceKey(Keys::motionMode),
                        store.setInt(preferenceKey(Keys::motionMode), int(s.motionMode())));
    writes.emplace_back(preferenceKey(Keys::accessibilityTextScale),
                        store.setDouble(preferenceKey(Keys::accessibilityTextScale), s.textScale()));
    writes.emplace_back(preferenceKey(Keys::accessibilityInterfaceScale),
                        store.setDouble(preferenceKey(Keys::accessibilityInterfaceScale), s.interfaceScale()));
    writes.emplace_back(preferenceKey(Keys::accessibilityBoldText),
                        store.setBool(preferenceKey(Keys::accessibilityBoldText), s.boldText()));
    writes.emplace_back(preferenceKey(Keys::accessibilityHighContrast),
                        store.setBool(preferenceKey(Keys::accessibilityHighContrast), s.highContrast()));
    writes.emplace_back(preferenceKey(Keys::accessibilityLargerTouchTargets),
                        store.setBool(preferenceKey(Keys::accessibilityLargerTouchTargets), s.largerTouchTargets()));
    writes.emplace_back(preferenceKey(Keys::accessibilityReduceTransparency),
                        store.setBool(preferenceKey(Keys::accessibilityReduceTransparency), s.reduceTransparency()));
    bool all = true;
    // Goes on after a failure so that each failed key is reported: two failures among the sixteen
    // give two signals and one false result.
    for (auto& [name, write] : writes) {
        if (!co_await write) {
            all = false;
            emit storeFailed(name);
        }
    }
    co_return all;
}
