import QtQuick
import Tavrane.App

// One log record: its level's icon and colour (a bar on the leading side), the message and the
// time, and, when it carries an error or a stack trace, "Technical details" to unfold them.
Item {
    id: card

    property int entryIndex: 0
    property string message: ""
    // The level's position, -1 for a session marker.
    property int level: -1
    property string time: ""
    property string details: ""
    property LogLevelStyle levelStyle: LogLevelStyle {}
    property bool playEntrance: false
    property bool expanded: false
    readonly property color levelColor: levelStyle.colorOf(level)

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: frame.implicitHeight + 8

    Rectangle {
        id: frame
        width: parent.width
        implicitHeight: column.implicitHeight + 28
        radius: 18
        color: Theme.colors.surfaceContainerLow
        clip: true

        Rectangle {
            x: card.LayoutMirroring.enabled ? parent.width - width : 0
            width: 3
            height: parent.height
            color: card.levelColor
        }
        Column {
            id: column
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(messageText.implicitHeight, timeText.implicitHeight, 19)
                AppIcon {
                    id: levelIcon
                    anchors.left: parent.left
                    y: 2
                    name: card.levelStyle.iconOf(card.level)
                    size: 19
                    color: card.levelColor
                }
                TextEdit {
                    id: messageText
                    objectName: "logMessage"
                    anchors.left: levelIcon.right
                    anchors.leftMargin: 10
                    anchors.right: timeText.left
                    anchors.rightMargin: 12
                    text: card.message
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: Theme.colors.onSurface
                    selectionColor: Theme.colors.primary
                    selectedTextColor: Theme.colors.onPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14 * Theme.textFactor
                    font.weight: Theme.boldText ? Font.Bold : Font.DemiBold
                    horizontalAlignment: TextEdit.AlignLeft
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    TextEditLineHeight { target: messageText; factor: 1.4 }
                }
                // Western digits, which the interface fonts draw at one width (tabular figures):
                // times in a column line up.
                AppText {
                    id: timeText
                    objectName: "logTime"
                    anchors.right: parent.right
                    y: 2
                    text: card.time
                    textRole: "labelSmall"
                    color: Theme.colors.onSurfaceVariant
                }
            }
            Column {
                visible: card.details !== ""
                width: parent.width
                spacing: 6

                AppListTile {
                    objectName: "technicalDetails"
                    width: parent.width
                    leftPadding: 4
                    rightPadding: 4
                    implicitHeight: 36
                    text: "Technical details"
                    onClicked: card.expanded = !card.expanded
                    Accessible.checked: card.expanded
                    AppIcon {
                        name: "expand_more"
                        rotation: card.expanded ? 180 : 0
                        Behavior on rotation { enabled: !Theme.animationsOff; NumberAnimation { duration: 150 } }
                    }
                }
                Rectangle {
                    visible: card.expanded
                    width: parent.width
                    height: detailsText.implicitHeight + 24
                    radius: 14
                    color: Theme.colors.surfaceContainerHighest
                    TextEdit {
                        id: detailsText
                        objectName: "logDetails"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: card.details
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        color: Theme.colors.onSurfaceVariant
                        selectionColor: Theme.colors.primary
                        selectedTextColor: Theme.colors.onPrimary
                        font.family: "monospace"
                        font.pixelSize: 12 * Theme.textFactor
                        horizontalAlignment: TextEdit.AlignLeft
                        TextEditLineHeight { target: detailsText; factor: 1.45 }
                    }
                }
            }
        }
    }

    // Cards of a fresh load fade in one after another and rise a little.
    transform: Translate { id: shift }
    Component.onCompleted: {
        if (playEntrance)
            entrance.start()
    }
    SequentialAnimation {
        id: entrance
        PropertyAction { target: card; property: "opacity"; value: 0 }
        PropertyAction { target: shift; property: "y"; value: card.height * 0.05 }
        PauseAnimation { duration: Math.max(0, Math.min(8 * card.entryIndex, 120)) }
        ParallelAnimation {
            NumberAnimation { target: card; property: "opacity"; to: 1; duration: 180; easing.type: Easing.OutCubic }
            NumberAnimation { target: shift; property: "y"; to: 0; duration: 180; easing.type: Easing.OutCubic }
        }
    }
}
