import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The line between groups of an AppMenu.
T.MenuSeparator {
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    contentItem: Rectangle {
        implicitWidth: 180
        implicitHeight: 1
        color: Theme.colors.outlineVariant
    }
}
