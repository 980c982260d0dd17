import QtQuick
import Tavrane.App

// The window's own title bar: the product name on an area that moves the window (a double
// click maximises or restores), then Minimize, Maximize or Restore, and Close. Always laid out
// left to right and never scaled by the interface or text settings.
Rectangle {
    id: bar

    property bool focused: true
    property bool maximized: false
    // The window's corner radius: the bar rounds its top corners to it.
    property real cornerRadius: 0
    signal minimizeRequested()
    signal toggleMaximizeRequested()
    signal closeRequested()
    signal moveRequested()

    implicitHeight: 44
    radius: cornerRadius
    color: focused ? Theme.colors.surfaceContainerHigh : Theme.colors.surfaceContainer
    Behavior on color { ColorAnimation { duration: 200 } }
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    component WindowControlButton: Rectangle {
        id: button

        property string label: ""
        property string iconName: ""
        property bool isClose: false
        property bool hovered: false
        property bool pressed: false
        signal activated()

        readonly property bool _danger: isClose && (hovered || pressed)

        width: 38
        height: 32
        radius: 9
        color: _danger ? Theme.colors.error
            : pressed ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.18)
            : hovered ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.08)
            : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr(label)
        Accessible.onPressAction: activated()

        AppIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: 18
            color: button._danger ? Theme.colors.onError : Theme.colors.onSurfaceVariant
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: button.hovered = true
            onExited: {
                button.hovered = false
                button.pressed = false
            }
            onPressed: button.pressed = true
            onReleased: button.pressed = false
            onCanceled: button.pressed = false
            // A click counts only when released over the button.
            onClicked: button.activated()
        }
    }

    // The bottom corners stay square.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.height / 2
        color: bar.color
    }

    Item {
        id: moveArea
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        AppText {
            english: "Tavrane"
            unscaled: true
            textRole: "labelLarge"
            baseWeight: Font.ExtraBold
            font.letterSpacing: 0.25
            x: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        DragHandler {
            target: null
            onActiveChanged: if (active) bar.moveRequested()
        }
        TapHandler {
            onDoubleTapped: bar.toggleMaximizeRequested()
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        WindowControlButton {
            objectName: "minimizeButton"
            label: "Minimize"
            // A line through the middle, like the other two glyphs (the "minimize" icon sits on
            // the baseline).
            iconName: "remove"
            onActivated: bar.minimizeRequested()
        }
        WindowControlButton {
            objectName: "maximizeButton"
            label: bar.maximized ? "Restore" : "Maximize"
            iconName: bar.maximized ? "filter_none" : "crop_square"
            onActivated: bar.toggleMaximizeRequested()
        }
        WindowControlButton {
            objectName: "closeButton"
            label: "Close"
            iconName: "close"
            isClose: true
            onActivated: bar.closeRequested()
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.75
        color: Theme.colors.outlineVariant
    }
}
