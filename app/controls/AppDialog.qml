import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The modal dialog every screen opens: high surface container, corner radius 28, a dimmed
// scrim. Escape dismisses it (a Dialog's reject); with `barrierDismissible` false a tap outside
// does not. It fades and scales in unless animations are off, then it appears and disappears at
// once. It is as wide as its content and heading ask, and its actions (an `AppDialogFooter`) side
// by side where they fit within the widest; from 280 to 560, 16 clear of the edges of the part of
// the window the interface fills. A heading longer than that wraps.
T.Dialog {
    id: control

    property bool barrierDismissible: true
    // The dialog's heading in English; shown translated.
    property string heading: ""
    // An icon of what the dialog is about, above the heading, both then centred; none by default.
    property string headingIconName: ""
    property color headingIconColor: Theme.colors.secondary
    property real headingIconSize: 24
    // The most the dialog widens for its content, heading or actions.
    readonly property real widest: 560

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: barrierDismissible ? T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside : T.Popup.CloseOnEscape
    padding: 24
    leftMargin: bounds.leftMargin
    rightMargin: bounds.rightMargin
    topMargin: bounds.topMargin
    bottomMargin: bounds.bottomMargin
    implicitWidth: Math.min(widest, Math.max(280, implicitContentWidth + leftPadding + rightPadding, _headingWidth,
                                             implicitFooterWidth <= widest ? implicitFooterWidth : 0))
    implicitHeight: implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding + bottomPadding
    width: bounds.hostWindow ? Math.min(implicitWidth, bounds.area.width - 2 * bounds.gap) : implicitWidth

    // Closed, it gives the keyboard back to the control that opened it.
    readonly property PopupFocusReturn _focusReturn: PopupFocusReturn { popup: control }
    // Tab goes from the heading to the content and on to the actions, as they are read.
    readonly property PopupReadingOrder _readingOrder: PopupReadingOrder { popup: control }

    readonly property Transition _fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    readonly property Transition _fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }
    enter: Theme.animationsOff ? null : _fadeIn
    exit: Theme.animationsOff ? null : _fadeOut

    // What the heading takes on one line: the dialog widens for it as far as it may.
    readonly property real _headingWidth: heading !== ""
        ? headingOnOneLine.needed + headingText.leftPadding + headingText.rightPadding : 0

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    header: Column { // qmllint disable deferred-property-id
        // How the heading shows: on how many lines, and whether it is cut short.
        readonly property alias lineCount: headingText.lineCount
        readonly property alias truncated: headingText.truncated

        visible: control.heading !== ""
        topPadding: 24
        spacing: 16
        AppIcon {
            visible: control.headingIconName !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            name: control.headingIconName
            size: control.headingIconSize
            color: control.headingIconColor
        }
        AppText {
            id: headingText
            width: parent.width
            english: control.heading
            textRole: "headlineSmall"
            horizontalAlignment: control.headingIconName !== "" ? Text.AlignHCenter : Text.AlignLeft
            wrapMode: Text.Wrap
            leftPadding: 24
            rightPadding: 24
        }
        OneLineWidth {
            id: headingOnOneLine
            of: headingText
        }
    }
    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    background: Rectangle { // qmllint disable deferred-property-id
        radius: 28
        color: Theme.colors.surfaceContainerHigh
        PopupArea {
            id: bounds
            gap: 16
        }
    }
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.colors.scrim.r, Theme.colors.scrim.g, Theme.colors.scrim.b, 0.32)
    }
}
