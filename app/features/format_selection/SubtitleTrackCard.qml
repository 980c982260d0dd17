import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// One subtitle track: a checkbox, its name, "EN • Original • VTT" and an icon for its kind.
T.AbstractButton {
    id: card

    property string trackId: ""
    property string title: ""
    property string details: ""
    property string trackIconName: "translate"
    property bool selected: false
    signal toggleRequested(bool wanted)

    hoverEnabled: true
    implicitHeight: 74
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: AccessibleActions.click(card)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(card, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(card, event)
    Accessible.onToggleAction: AccessibleActions.click(card)
    onClicked: toggleRequested(!selected)

    background: Rectangle {
        radius: 18
        color: card.selected ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerLow
        border.width: card.selected ? 2 : 0
        border.color: Theme.colors.primary
        StateLayer {
            hovered: card.hovered
            pressed: card.pressed
        }
        FocusRing {
            shown: card.visualFocus
        }
    }
    contentItem: Item {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 16
            spacing: 8
            AppCheckBox {
                objectName: "trackCheck_" + card.trackId
                Accessible.name: qsTr(card.title)
                checked: card.selected
                onClicked: {
                    const wanted = checked
                    checked = Qt.binding(() => card.selected)
                    card.toggleRequested(wanted)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "trackTitle_" + card.trackId
                    // The site's own name of the track, shown as it comes.
                    text: card.title
                    textRole: "titleSmall"
                    baseWeight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                AppText {
                    english: card.details
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
            }
            AppIcon {
                name: card.trackIconName
                size: 20
                color: Theme.colors.primary
            }
        }
    }
}
