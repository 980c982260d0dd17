/*
 * Compares palette colours to detect a dark look, and reports palette changes through an event
 * filter.
 */
#include "platform/system_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

bool paletteIsDark() {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SystemAppearance::watchPalette() {
    qGuiApp->installEventFilter(this);
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees events for every object, hence the check of the
    // receiver.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange) {
        paletteChanged();
    }
    return QObject::eventFilter(watched, event);
}
