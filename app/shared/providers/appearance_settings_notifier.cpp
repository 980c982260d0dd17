/*
 * Keeps the appearance settings in memory on top of the key-value storage and saves them as one
 * set. settings() fills the cache through read() on first use; change() merges a partial change
 * into it and hands the result to update(), which replaces the cache, signals changed() and asks
 * the writer for a run of writeAll(). reload() goes the other way and refreshes the cache from
 * storage without writing.
 */
#include "shared/providers/appearance_settings_notifier.h"

#include "services/storage/preference_keys.h"
#include "services/storage/storage_service.h"

#include <algorithm>

namespace {

using namespace std::chrono_literals;
namespace Keys = PreferenceKeys;

QString key(const char* name) {
    return QString::fromLatin1(name);
}

}  // namespace

// The writer gets a callback instead of a value, so what is stored is the state at the time
// writeAll runs. The callback captures `this` and must not run once the notifier is gone.
AppearanceSettingsNotifier::AppearanceSettingsNotifier(StorageService& storage, QObject* parent)
    : QObject(parent), _storage(storage), _writer([this] { return writeAll(); }, 300ms) {}

// The second argument of each getter is the default for that setting. The two scales are clamped
// on the way in: a stored text scale of 2.5 becomes 1.6 and one of 0.5 becomes 0.8.
AppAppearanceSettings AppearanceSettingsNotifier::read() const {
    const StorageService& s = _storage;
    AppAppearanceSettings::Glass glass;
    glass.blur = s.getDouble(key(Keys::glassBlur), 4.0);
    glass.opacity = s.getDouble(key(Keys::glassOpacity), 0.2);
    glass.vibrancy = s.getDouble(key(Keys::glassVibrancy), 1.0);
    glass.refraction = s.getDouble(key(Keys::glassRefraction), 0.0);
    glass.chromaticAberration = s.getBool(key(Keys::glassChromaticAberration), true);
    glass.depthEffect = s.getBool(key(Keys::glassDepthEffect), false);
    // Held as a plain number until its range is checked below, because a cast of 7 would give a
    // mode that does not exist. Anything outside 0 to 2 becomes `system`.
    const qint64 motion = s.getInt(key(Keys::motionMode), 0);
    // The liquid-glass style is never offered: whatever "surface_style" holds, the state is
    // `expressive`.
    return AppAppearanceSettings(
        glass, {.surfaceStyle = AppSurfaceStyle::expressive,
                .floatingNavigation = s.getBool(key(Keys::floatingNavigation), true),
                .motionMode = motion >= 0 && motion <= 2 ? AppMotionMode(motion) : AppMotionMode::system,
                .textScale = std::clamp(s.getDouble(key(Keys::accessibilityTextScale), 1.0), 0.8, 1.6),
                .interfaceScale = std::clamp(s.getDouble(key(Keys::accessibilityInterfaceScale), 1.0), 0.8, 1.2),
                .boldText = s.getBool(key(Keys::accessibilityBoldText), false),
                .highContrast = s.getBool(key(Keys::accessibilityHighContrast), false),
                .largerTouchTargets = s.getBool(key(Keys::accessibilityLargerTouchTargets), false),
                .reduceTransparency = s.getBool(key(Keys::accessibilityReduceTransparency), false)});
}

// The reference points into the cache, which update() and reload() overwrite; take a copy to keep
// an old value, as reload() does.
const AppAppearanceSettings& AppearanceSettingsNotifier::settings() const {
    if (!_settings) {
        _settings = read();
    }
    return *_settings;
}

// A QCoro task starts running at once, so the cache is replaced and changed() emitted before the
// caller gets the task back. `settings` is not read after the co_await, which lets change() pass a
// temporary.
QCoro::Task<bool> AppearanceSettingsNotifier::update(const AppAppearanceSettings& settings) {
    // A cache that was never loaded counts as different, so the first update may signal even if
    // storage already holds the same values.
    const bool differs = !_settings || !(*_settings == settings);
    _settings = settings;
    if (differs) {
        emit changed();
    }
    // Requested even when nothing differs, so setting the same value again still leads to a write.
    co_return co_await _writer.request();
}

// Starts from settings(), so fields not given keep their stored values. The task is dropped, which
// leaves storeFailed as the only report of a failed write.
void AppearanceSettingsNotifier::change(const AppAppearanceSettings::Changes& changes) {
    update(settings().copyWith(changes));
}

void AppearanceSettingsNotifier::setMotionMode(int value) {
    // A number out of range is ignored, with no signal and no write, unlike in read(), where it
    // turns into `system`.
    if (value >= 0 && value <= 2) {
        change({.motionMode = AppMotionMode(value)});
    }
}

void AppearanceSettingsNotifier::reload() {
    // Has to be a copy taken before the cache is replaced. If nothing was loaded yet, this call
    // loads it, and the comparison then sees two reads of the same storage.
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
    // All the setters are called before the first wait, so they work from one state. Each task is
    // paired with its key so that a failure can be reported by name.
    std::vector<std::pair<QString, QCoro::Task<bool>>> writes;
    writes.emplace_back(key(Keys::surfaceStyle), store.setInt(key(Keys::surfaceStyle), int(s.surfaceStyle())));
    // Stored as false whatever the state is; read() does not consult this key.
    writes.emplace_back(key(Keys::liquidGlassEnabled), store.setBool(key(Keys::liquidGlassEnabled), false));
    writes.emplace_back(key(Keys::glassBlur), store.setDouble(key(Keys::glassBlur), glass.blur));
    writes.emplace_back(key(Keys::glassOpacity), store.setDouble(key(Keys::glassOpacity), glass.opacity));
    writes.emplace_back(key(Keys::glassVibrancy), store.setDouble(key(Keys::glassVibrancy), glass.vibrancy));
    writes.emplace_back(key(Keys::glassRefraction), store.setDouble(key(Keys::glassRefraction), glass.refraction));
    writes.emplace_back(key(Keys::glassChromaticAberration),
                   store.setBool(key(Keys::glassChromaticAberration), glass.chromaticAberration));
    writes.emplace_back(key(Keys::glassDepthEffect), store.setBool(key(Keys::glassDepthEffect), glass.depthEffect));
    writes.emplace_back(key(Keys::floatingNavigation), store.setBool(key(Keys::floatingNavigation), s.floatingNavigation()));
    // The enumerator's number is the stored form and read() casts it back, so renumbering
    // AppMotionMode would change the meaning of saved values.
    writes.emplace_back(key(Keys::motionMode), store.setInt(key(Keys::motionMode), int(s.motionMode())));
    writes.emplace_back(key(Keys::accessibilityTextScale), store.setDouble(key(Keys::accessibilityTextScale), s.textScale()));
    writes.emplace_back(key(Keys::accessibilityInterfaceScale),
                   store.setDouble(key(Keys::accessibilityInterfaceScale), s.interfaceScale()));
    writes.emplace_back(key(Keys::accessibilityBoldText), store.setBool(key(Keys::accessibilityBoldText), s.boldText()));
    writes.emplace_back(key(Keys::accessibilityHighContrast),
                   store.setBool(key(Keys::accessibilityHighContrast), s.highContrast()));
    writes.emplace_back(key(Keys::accessibilityLargerTouchTargets),
                   store.setBool(key(Keys::accessibilityLargerTouchTargets), s.largerTouchTargets()));
    writes.emplace_back(key(Keys::accessibilityReduceTransparency),
                   store.setBool(key(Keys::accessibilityReduceTransparency), s.reduceTransparency()));
    bool all = true;
    // A failure does not end the loop: the remaining writes are still awaited, and two failing
    // keys give two storeFailed signals and one false result.
    for (auto& [name, write] : writes) {
        if (!co_await write) {
            all = false;
            emit storeFailed(name);
        }
    }
    co_return all;
}
