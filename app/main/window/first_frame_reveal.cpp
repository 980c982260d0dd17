#include "main/window/first_frame_reveal.h"

#include "main/window/window_placement.h"

#include <QQuickWindow>

void showOnFirstFrame(QQuickWindow& window) {
    window.setOpacity(0.0);
    // frameSwapped comes from the render thread: the context object brings it to the window's.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&window] { window.setOpacity(1.0); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window_placement::showAndFocus(window);
}
