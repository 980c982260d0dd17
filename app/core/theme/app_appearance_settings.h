#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <optional>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppMotionMode.AppMotionMode.reduced` instead of bare numbers.
namespace AppMotionModeEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppMotionMode)

// Whether animations follow the operating system, are always on or always off; stored by index.
enum class AppMotionMode { system, full, reduced };
Q_ENUM_NS(AppMotionMode)

}  // namespace AppMotionModeEnum

using AppMotionMode = AppMotionModeEnum::AppMotionMode;
// The surface look; stored, but the interface is always drawn `expressive`.
enum class AppSurfaceStyle { expressive, liquidGlass };

// The appearance and accessibility settings. Immutable: changed only through `copyWith`,
// which always keeps the six stored glass values.
class AppAppearanceSettings {
public:
    struct Changes {
        std::optional<AppSurfaceStyle> surfaceStyle;
        std::optional<bool> floatingNavigation;
        std::optional<AppMotionMode> motionMode;
        std::optional<double> textScale;
        std::optional<double> interfaceScale;
        std::optional<bool> boldText;
        std::optional<bool> highContrast;
        std::optional<bool> largerTouchTargets;
        std::optional<bool> reduceTransparency;
    };

    struct Glass {
        double blur = 4.0;
        double opacity = 0.2;
        double vibrancy = 1.0;
        double refraction = 0.0;
        bool chromaticAberration = true;
        bool depthEffect = false;
        bool operator==(const Glass&) const = default;
    };

    AppAppearanceSettings() = default;
    AppAppearanceSettings(const Glass& glass, const Changes& values);

    AppAppearanceSettings copyWith(const Changes& changes) const;

    AppSurfaceStyle surfaceStyle() const { return _surfaceStyle; }
    const Glass& glass() const { return _glass; }
    bool floatingNavigation() const { return _floatingNavigation; }
    AppMotionMode motionMode() const { return _motionMode; }
    double textScale() const { return _textScale; }
    double interfaceScale() const { return _interfaceScale; }
    bool boldText() const { return _boldText; }
    bool highContrast() const { return _highContrast; }
    bool largerTouchTargets() const { return _largerTouchTargets; }
    bool reduceTransparency() const { return _reduceTransparency; }

    bool operator==(const AppAppearanceSettings&) const = default;

private:
    AppSurfaceStyle _surfaceStyle = AppSurfaceStyle::expressive;
    Glass _glass;
    bool _floatingNavigation = true;
    AppMotionMode _motionMode = AppMotionMode::system;
    double _textScale = 1.0;
    double _interfaceScale = 1.0;
    bool _boldText = false;
    bool _highContrast = false;
    bool _largerTouchTargets = false;
    bool _reduceTransparency = false;
};
