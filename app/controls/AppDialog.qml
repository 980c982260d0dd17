import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The modal dialog every screen opens: high surface container, corner radius 28, a dimmed
// scrim. With `barrierDismissible` false a tap outside does not close it. It fades and scales
// in unless animations are off, then it appears and disappears at once.
T.Dialog {
    id: control

    property bool barrierDismissible: true
    // The dialog's heading in English; shown translated.
    property string heading: ""

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: barrierDismissible ? T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside : T.Popup.NoAutoClose
    padding: 24
    implicitWidth: Math.min(560, Math.max(280, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding + bottomPadding

    // Closed, it gives the keyboard back to the control that opened it.
    readonly property PopupFocusReturn _focusReturn: PopupFocusReturn { popup: control }

    readonly property Transition _fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    readonly property Transition _fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }
    enter: Theme.animationsOff ? null : _fadeIn
    exit: Theme.animationsOff ? null : _fadeOut

    header: AppText {
        visible: control.heading !== ""
        english: control.heading
        textRole: "headlineSmall"
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
    }
    background: Rectangle {
        radius: 28
        color: Theme.colors.surfaceContainerHigh
    }
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
    }
}
