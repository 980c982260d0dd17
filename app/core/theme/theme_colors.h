/*
 * Holds one QColor per colour role and exposes each as a property that reads its field directly,
 * so the name after MEMBER has to match a field below. ThemeController keeps this object as a
 * member and gives QML its address through a constant property. The object therefore stays the
 * same when the theme changes, and bindings follow `changed` rather than a new pointer. Colours
 * arrive through `setRoles`, which the controller calls as the last step of a rebuild before it
 * emits its own `themeChanged`.
 */
#pragma once

#include "core/theme/color/color_roles.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

// The colour roles of the current theme as QML binds to them (Theme.colors.primary, ...).
// `changed` fires once for a whole new scheme.
class ThemeColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primary MEMBER _primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary MEMBER _onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer MEMBER _primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER _onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary MEMBER _inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor secondary MEMBER _secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary MEMBER _onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer MEMBER _secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER _onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary MEMBER _tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary MEMBER _onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer MEMBER _tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER _onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error MEMBER _error NOTIFY changed)
    Q_PROPERTY(QColor onError MEMBER _onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer MEMBER _errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer MEMBER _onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor surface MEMBER _surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface MEMBER _onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim MEMBER _surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright MEMBER _surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER _surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER _surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer MEMBER _surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER _surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER _surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant MEMBER _surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER _onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface MEMBER _inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor onInverseSurface MEMBER _onInverseSurface NOTIFY changed)
    Q_PROPERTY(QColor outline MEMBER _outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant MEMBER _outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor shadow MEMBER _shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim MEMBER _scrim NOTIFY changed)
    Q_PROPERTY(QColor surfaceTint MEMBER _surfaceTint NOTIFY changed)
public:
    using QObject::QObject;

    // Takes the whole scheme in one call, so the roles on screen come from the same light or dark
    // theme. The controller passes the roles of its current theme here before it emits
    // `themeChanged`, so a handler of that signal already finds the new colours. A new role needs
    // a field, a property and its copy in this method; without the copy it would keep an invalid
    // colour.
    void setRoles(const ColorRoles& roles);

signals:
    // Shared by every role as its notifier: one emission re-evaluates the bindings of all roles,
    // changed or not. It therefore belongs after the last field is written, or bindings would mix
    // old and new colours.
    void changed();

private:
    // A default QColor is invalid, so the fields carry no usable colour until the first
    // `setRoles`. The controller's constructor already rebuilds once, so QML finds them filled.
    QColor _primary;
    QColor _onPrimary;
    QColor _primaryContainer;
    QColor _onPrimaryContainer;
    QColor _inversePrimary;
    QColor _secondary;
    QColor _onSecondary;
    QColor _secondaryContainer;
    QColor _onSecondaryContainer;
    QColor _tertiary;
    QColor _onTertiary;
    QColor _tertiaryContainer;
    QColor _onTertiaryContainer;
    QColor _error;
    QColor _onError;
    QColor _errorContainer;
    QColor _onErrorContainer;
    QColor _surface;
    QColor _onSurface;
    QColor _surfaceDim;
    QColor _surfaceBright;
    QColor _surfaceContainerLowest;
    QColor _surfaceContainerLow;
    QColor _surfaceContainer;
    QColor _surfaceContainerHigh;
    QColor _surfaceContainerHighest;
    QColor _surfaceVariant;
    QColor _onSurfaceVariant;
    // This and `_onInverseSurface` form a pair, background and the text on it; the widget palette
    // uses the same two roles for tooltips.
    QColor _inverseSurface;
    QColor _onInverseSurface;
    QColor _outline;
    QColor _outlineVariant;
    QColor _shadow;
    QColor _scrim;
    QColor _surfaceTint;
};
