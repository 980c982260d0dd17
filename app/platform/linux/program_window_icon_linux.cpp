#include "platform/program_window_icon.h"

#include <QGuiApplication>
#include <QIcon>

namespace ProgramWindowIcon {

bool apply(const QString& iconFile) {
    // The file is read here, not when the first window asks for it: an icon without one image is
    // no icon.
    const QIcon icon(iconFile);
    if (icon.availableSizes().isEmpty()) {
        return false;
    }
    QGuiApplication::setWindowIcon(icon);
    return true;
}

}  // namespace ProgramWindowIcon
