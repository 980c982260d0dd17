import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A row of mutually exclusive segments; `labels` are English. `activated(index)` reports a choice.
Row {
    id: root

    property var labels: []
    property int currentIndex: 0
    signal activated(int index)

    Repeater {
        model: root.labels
        delegate: T.Button {
            id: segment

            required property int index
            required property string modelData
            readonly property bool selected: index === root.currentIndex

            hoverEnabled: true
            leftPadding: 16
            rightPadding: 16
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: 40 + (Theme.largerTouchTargets ? 4 : 0)
            Accessible.name: qsTr(modelData)
            onClicked: {
                root.currentIndex = index
                root.activated(index)
            }

            contentItem: Row {
                spacing: 6
                AppIcon {
                    visible: segment.selected
                    name: "check"
                    size: 18
                    color: Theme.colors.onSecondaryContainer
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppText {
                    english: segment.modelData
                    textRole: "labelLarge"
                    color: segment.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                // Only the outer ends of the row are rounded.
                radius: segment.index === 0 || segment.index === root.labels.length - 1 ? height / 2 : 0
                color: segment.selected ? Theme.colors.secondaryContainer : "transparent"
                border.width: 1
                border.color: Theme.colors.outline
                StateLayer {
                    hovered: segment.hovered
                    pressed: segment.pressed
                }
            }
        }
    }
}
