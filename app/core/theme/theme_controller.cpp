/*
 * Turns the user's inputs and the operating system's appearance into a light theme, a dark theme
 * and the one now in use. Inputs, first-frame inputs and a replaced or changed system source all
 * end in `rebuild`, which recomputes everything from `_inputs` and `_system` and then notifies
 * QML. `_settled` stays false until the event loop turn after the first `setInputs`, which keeps
 * the theme animation at 0 ms for that first change.
 */
#include "core/theme/theme_controller.h"

#include "core/utils/app_assets.h"

#include <QTimer>

#include <algorithm>

ThemeController::ThemeController() : _system(SystemAppearance::create()) {
    connect(_system.get(), &SystemAppearance::changed, this, &ThemeController::rebuild);
    rebuild();
}

// Built on the first call and never deleted, so it stays valid while other static objects are
// destroyed at exit.
ThemeController* ThemeController::instance() {
    static ThemeController* controller = new ThemeController();
    return controller;
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
    // The fonts the theme names are in the font database before the first themed text is laid out.
    AppAssets::instance();
    ThemeController* controller = instance();
    // The engine would otherwise own the object and could delete the instance that C++ code still
    // uses.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

// Once settled, every call rebuilds, even with equal inputs.
void ThemeController::setInputs(const ThemeInputs& inputs) {
    // The run's first inputs are mostly those the first frame was drawn with: nothing to redo.
    if (_settled || !(inputs == _inputs)) {
        _inputs = inputs;
        rebuild();
    }
    if (!_settled) {
        // Everything bound to the first inputs has taken them at once by the next turn.
        QTimer::singleShot(0, this, [this] {
            // `themeAnimationDuration` depends on this flag, so it is set before the signal that
            // makes QML read the duration again: from 0 to 420 unless animations are off.
            _settled = true;
            emit themeChanged();
        });
    }
}

void ThemeController::setFirstFrameInputs(const ThemeInputs& inputs) {
    _inputs = inputs;
    rebuild();
}

void ThemeController::setSystemAppearance(std::unique_ptr<SystemAppearance> system) {
    // The assignment destroys the previous source and its connection with it. The new one must not
    // be null, since `rebuild` dereferences it.
    _system = std::move(system);
    connect(_system.get(), &SystemAppearance::changed, this, &ThemeController::rebuild);
    rebuild();
}

void ThemeController::rebuild() {
    // The liquid-glass style is stored but never drawn.
    const AppAppearanceSettings settings = _inputs.appearance.copyWith({.surfaceStyle = AppSurfaceStyle::expressive});
    const QString font = _inputs.rightToLeft ? AppAssets::rightToLeftFontFamily() : AppAssets::latinFontFamily();
    const bool useSystemColors =
        _inputs.color == AppThemeColor::materialYou && _inputs.variant == AppThemeVariant::defaultVariant;
    const std::optional<QColor> accent = useSystemColors ? _system->accentColor() : std::nullopt;

    if (accent) {
        const quint32 seed = accent->rgba();
        _light = AppTheme::fromColorScheme(ColorRoles::fromSeed(seed, SchemeVariant::tonalSpot, false), false, settings,
                                           font);
    } else {
        _light = AppTheme::lightTheme(_inputs.color, settings, font, _inputs.variant);
    }
    // Tested before the accent, so with an accent and `darkAmoled` only the light theme takes the
    // accent; the dark one comes from the chosen colour.
    if (_inputs.mode == AppThemeMode::darkAmoled) {
        _dark = AppTheme::darkAmoledTheme(_inputs.color, settings, font, _inputs.variant);
    } else if (accent) {
        const quint32 seed = accent->rgba();
        _dark =
            AppTheme::fromColorScheme(ColorRoles::fromSeed(seed, SchemeVariant::tonalSpot, true), true, settings, font);
    } else {
        _dark = AppTheme::darkTheme(_inputs.color, settings, font, _inputs.variant);
    }

    switch (_inputs.mode) {
    case AppThemeMode::light: _current = _light; break;
    case AppThemeMode::dark:
    case AppThemeMode::darkAmoled: _current = _dark; break;
    case AppThemeMode::system: _current = _system->prefersDark() ? _dark : _light; break;
    }

    // The two factors multiply before the limits apply: 1.5 from the system and 1.5 from the
    // settings give 2.25, held at 2.0.
    _textFactor = std::clamp(_system->textScaleFactor() * settings.textScale(), 0.75, 2.0);
    _interfaceScale = std::clamp(settings.interfaceScale(), 0.72, 1.25);
    _boldText = _system->boldText() || settings.boldText();
    // `full` keeps animations on even where the system disables them; only `system` asks it.
    switch (settings.motionMode()) {
    case AppMotionMode::system: _animationsOff = _system->animationsDisabled(); break;
    case AppMotionMode::full: _animationsOff = false; break;
    case AppMotionMode::reduced: _animationsOff = true; break;
    }
    _colors.setRoles(_current.colors);
    emit themeChanged();
}

QList<QColor> ThemeController::previewColors(AppThemeColor color) const {
    // QML may hand over any number; one outside the list reads as `materialYou`.
    return AppTheme::previewColors(themeColorFromIndex(int(color)));
}
