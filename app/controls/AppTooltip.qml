import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A plain tooltip: the inverse surface colour, corner radius 10, one short text (English). Shown
// over its parent (under it with `below`, where what lies above must stay in view), after the
// usual delay; without a fade while animations are off.
T.ToolTip {
    id: control

    property bool below: false

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: below ? (parent ? parent.height : 0) + 4 : -implicitHeight - 4
    delay: 600
    timeout: 6000
    margins: 8
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.animationsOff ? 0 : 150 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.animationsOff ? 0 : 75 }
    }

    contentItem: AppText {
        english: control.text
        textRole: "bodySmall"
        color: Theme.colors.onInverseSurface
        wrapMode: Text.Wrap
        elide: Text.ElideNone
    }
    background: Rectangle {
        radius: 10
        color: Theme.colors.inverseSurface
    }
}
