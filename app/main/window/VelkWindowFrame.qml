import QtQuick
import Tavrane.App
import QtQuick.Window

// The visible shape of the frameless window: a rounded, bordered, shadowed surface with the
// title bar above the framed interface. Square and flat while maximised or full screen; a
// quieter border and title bar while the window is inactive. The edges resize the window.
// The rounded shape needs no mask over the window: the title bar rounds its own top corners and
// the interface keeps a few pixels clear of the rounded bottom corners, inside the border.
Item {
    id: frame

    default property alias content: body.data
    property bool focused: true
    property bool maximized: false
    property bool fullScreen: false
    readonly property bool square: maximized || fullScreen
    // Room around the surface for the shadow and the resize grips.
    readonly property real outerMargin: square ? 0 : 10
    readonly property real cornerRadius: square ? 0 : 12
    // How far the interface stays from the sides and the bottom so that its square corners lie
    // within the rounded ones: (12 - 4) x sqrt(2) reaches just under the border line.
    readonly property real bodyInset: square ? 0 : 4
    // Where the interface lies in the frame (and the window it fills): inside the margins, below
    // the title bar. Sheets and their scrim stay within it.
    readonly property rect interfaceArea: Qt.rect(outerMargin + bodyInset, outerMargin + titleBar.height,
                                                  Math.max(0, width - 2 * (outerMargin + bodyInset)),
                                                  Math.max(0, height - 2 * outerMargin - titleBar.height - bodyInset))
    readonly property var targetWindow: Window.window

    function minimize() { targetWindow.showMinimized() }
    function toggleMaximize() {
        if (targetWindow.visibility === Window.Maximized)
            targetWindow.showNormal()
        else
            targetWindow.showMaximized()
    }
    function close() { targetWindow.close() }

    function _syncWindowState() {
        if (!targetWindow)
            return
        maximized = targetWindow.visibility === Window.Maximized
        fullScreen = targetWindow.visibility === Window.FullScreen
    }

    Component.onCompleted: _syncWindowState()
    onTargetWindowChanged: _syncWindowState()

    Connections {
        target: frame.targetWindow
        function onActiveChanged() { frame.focused = frame.targetWindow.active }
        function onVisibilityChanged() { frame._syncWindowState() }
    }

    // A soft shadow: black at 0.14 overall, 6 down, spread over about 18.
    Repeater {
        model: frame.square ? 0 : 6
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        delegate: Rectangle {
            required property int index
            x: surface.x - index * 1.5
            y: surface.y + 6 - index * 1.5
            width: surface.width + index * 3
            height: surface.height + index * 3
            radius: 12 + index * 1.5
            color: "transparent"
            border.width: 1.5
            border.color: Qt.rgba(0, 0, 0, 0.14 * (6 - index) / 12)
        }
        // qmllint enable unqualified
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        anchors.margins: frame.outerMargin
        radius: frame.cornerRadius
        color: Theme.scaffoldBackground
        // A theme change fades over 420 ms (at once while animations are off).
        Behavior on color { ColorAnimation { duration: Theme.themeAnimationDuration; easing.type: Easing.OutCubic } }

        VelkWindowTitleBar {
            id: titleBar
            objectName: "titleBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            cornerRadius: surface.radius
            focused: frame.focused
            maximized: frame.maximized
            onMinimizeRequested: frame.minimize()
            onToggleMaximizeRequested: frame.toggleMaximize()
            onCloseRequested: frame.close()
            onMoveRequested: frame.targetWindow.startSystemMove()
        }
        Item {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: titleBar.bottom
            anchors.bottom: parent.bottom
            anchors.leftMargin: frame.bodyInset
            anchors.rightMargin: frame.bodyInset
            anchors.bottomMargin: frame.bodyInset
            clip: true
        }

        Rectangle {
            anchors.fill: parent
            visible: !frame.square
            radius: parent.radius
            color: "transparent"
            border.width: 1
            border.color: frame.focused
                ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.55)
                : Theme.colors.outlineVariant
        }
    }

    // Resize grips along the edges and at the corners, while the window is not square.
    Repeater {
        model: frame.square ? [] : [
            { edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.TopEdge, cursor: Qt.SizeVerCursor },
            { edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
            { edges: Qt.LeftEdge | Qt.TopEdge, cursor: Qt.SizeFDiagCursor },
            { edges: Qt.RightEdge | Qt.BottomEdge, cursor: Qt.SizeFDiagCursor },
            { edges: Qt.RightEdge | Qt.TopEdge, cursor: Qt.SizeBDiagCursor },
            { edges: Qt.LeftEdge | Qt.BottomEdge, cursor: Qt.SizeBDiagCursor }
        ]
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        delegate: MouseArea {
            required property var modelData
            readonly property real grip: frame.outerMargin + 4
            readonly property bool atLeft: modelData.edges & Qt.LeftEdge
            readonly property bool atRight: modelData.edges & Qt.RightEdge
            readonly property bool atTop: modelData.edges & Qt.TopEdge
            readonly property bool atBottom: modelData.edges & Qt.BottomEdge
            readonly property bool corner: (atLeft || atRight) && (atTop || atBottom)

            objectName: "resizeGrip" + modelData.edges
            x: atRight ? frame.width - grip : atLeft ? 0 : grip
            y: atBottom ? frame.height - grip : atTop ? 0 : grip
            width: atLeft || atRight ? grip : frame.width - 2 * grip
            height: atTop || atBottom ? grip : frame.height - 2 * grip
            z: corner ? 2 : 1
            cursorShape: modelData.cursor
            onPressed: frame.targetWindow.startSystemResize(modelData.edges)
        }
        // qmllint enable unqualified
    }
}
