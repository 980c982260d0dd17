/*
 * Maps the interface's colour roles onto the roles Qt widgets paint with. Each ARGB number becomes
 * a QColor through `color`, and the finished palette is returned by value, so a later theme change
 * needs a new call. General colours are set first and the disabled texts last, because the later
 * calls override part of the earlier ones.
 */
#include "core/theme/widget_palette.h"

namespace {

// `fromRgba` keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
QColor color(quint32 argb) {
    return QColor::fromRgba(argb);
}

QColor withOpacity(quint32 argb, double opacity) {
    QColor faded = color(argb);
    // Replaces the colour's own alpha rather than multiplying it: 0.38 gives about 97 of 255.
    faded.setAlphaF(float(opacity));
    return faded;
}

}  // namespace

QPalette widgetPalette(const ColorRoles& c) {
    QPalette palette;
    palette.setColor(QPalette::Window, color(c.surfaceContainerHigh));
    palette.setColor(QPalette::WindowText, color(c.onSurface));
    palette.setColor(QPalette::Base, color(c.surfaceContainerLow));
    palette.setColor(QPalette::AlternateBase, color(c.surfaceContainer));
    palette.setColor(QPalette::Text, color(c.onSurface));
    palette.setColor(QPalette::PlaceholderText, color(c.onSurfaceVariant));
    palette.setColor(QPalette::Button, color(c.surfaceContainerHighest));
    palette.setColor(QPalette::ButtonText, color(c.onSurface));
    palette.setColor(QPalette::BrightText, color(c.error));
    palette.setColor(QPalette::Highlight, color(c.primary));
    palette.setColor(QPalette::HighlightedText, color(c.onPrimary));
    palette.setColor(QPalette::Link, color(c.primary));
    palette.setColor(QPalette::LinkVisited, color(c.tertiary));
    palette.setColor(QPalette::ToolTipBase, color(c.inverseSurface));
    palette.setColor(QPalette::ToolTipText, color(c.onInverseSurface));
    // The shades Qt draws frames and bevels with.
    palette.setColor(QPalette::Light, color(c.surfaceBright));
    palette.setColor(QPalette::Midlight, color(c.surfaceContainerHighest));
    palette.setColor(QPalette::Mid, color(c.outlineVariant));
    palette.setColor(QPalette::Dark, color(c.outline));
    palette.setColor(QPalette::Shadow, color(c.shadow));
    // Disabled texts as the interface draws them: the surface's text at 38 %.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // The calls above name no colour group and so fill active, inactive and disabled alike;
        // run earlier, this would be overwritten.
        palette.setColor(QPalette::Disabled, role, withOpacity(c.onSurface, 0.38));
    }
    return palette;
}
