#pragma once

#include "core/theme/app_theme.h"
#include "core/theme/theme_colors.h"
#include "core/theme/theme_inputs.h"
#include "platform/system_appearance.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

// The current look of the whole interface, rebuilt whenever the user's settings or the
// operating system's appearance change. QML reaches it as the singleton `Theme`: the colour
// roles under `colors`, the font, and the screen environment (text factor, interface scale,
// bold text, animations off) that every control applies.
class ThemeController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(ThemeColors* colors READ colors CONSTANT)
    Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
    Q_PROPERTY(bool amoled READ amoled NOTIFY themeChanged)
    Q_PROPERTY(QColor scaffoldBackground READ scaffoldBackground NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY themeChanged)
    Q_PROPERTY(double textFactor READ textFactor NOTIFY themeChanged)
    Q_PROPERTY(double interfaceScale READ interfaceScale NOTIFY themeChanged)
    Q_PROPERTY(bool boldText READ boldText NOTIFY themeChanged)
    Q_PROPERTY(bool animationsOff READ animationsOff NOTIFY themeChanged)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY themeChanged)
    Q_PROPERTY(bool largerTouchTargets READ largerTouchTargets NOTIFY themeChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY themeChanged)
    Q_PROPERTY(bool floatingNavigation READ floatingNavigation NOTIFY themeChanged)
    // 420 ms for a theme change, 0 while animations are off.
    Q_PROPERTY(int themeAnimationDuration READ themeAnimationDuration NOTIFY themeChanged)
public:
    static ThemeController* instance();
    static ThemeController* create(QQmlEngine*, QJSEngine*);

    void setInputs(const ThemeInputs& inputs);
    // The inputs the window's first frame is drawn with, read before the holders have the
    // store; the first `setInputs` of the run still replaces them at once.
    void setFirstFrameInputs(const ThemeInputs& inputs);
    const ThemeInputs& inputs() const { return _inputs; }
    // Replaces the operating system's appearance source (tests hand in their own).
    void setSystemAppearance(std::unique_ptr<SystemAppearance> system);

    const AppThemeData& lightTheme() const { return _light; }
    const AppThemeData& darkTheme() const { return _dark; }
    const AppThemeData& current() const { return _current; }

    ThemeColors* colors() { return &_colors; }
    bool isDark() const { return _current.isDark; }
    bool amoled() const { return _current.amoled; }
    QColor scaffoldBackground() const { return _current.scaffoldBackground; }
    QString fontFamily() const { return _current.fontFamily; }
    double textFactor() const { return _textFactor; }
    double interfaceScale() const { return _interfaceScale; }
    bool boldText() const { return _boldText; }
    bool animationsOff() const { return _animationsOff; }
    bool highContrast() const { return _current.settings.highContrast(); }
    bool largerTouchTargets() const { return _current.settings.largerTouchTargets(); }
    bool reduceTransparency() const { return _current.settings.reduceTransparency(); }
    bool floatingNavigation() const { return _current.settings.floatingNavigation(); }
    // Theme changes fade, except the first inputs the run applies: the stored theme replaces the
    // default one at once, so a dark-theme user never sees the window fade in from light.
    int themeAnimationDuration() const { return _animationsOff || !_settled ? 0 : 420; }

    Q_INVOKABLE QList<QColor> previewColors(AppThemeColor color) const;

signals:
    void themeChanged();

private:
    ThemeController();
    void rebuild();

    ThemeInputs _inputs;
    std::unique_ptr<SystemAppearance> _system;
    AppThemeData _light;
    AppThemeData _dark;
    AppThemeData _current;
    ThemeColors _colors;
    double _textFactor = 1.0;
    double _interfaceScale = 1.0;
    bool _boldText = false;
    bool _animationsOff = false;
    bool _settled = false;
};
