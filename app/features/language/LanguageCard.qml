import QtQuick
import Tavrane.App

// One language of the language screen: its flag, its own name over its English name, and a
// mark that shows whether it is the current language. The whole card is one tap target; Enter
// and Space choose it from the keyboard.
Rectangle {
    id: card

    property int option: 0
    property string nativeName: ""
    property string englishName: ""
    property bool isCurrent: false

    signal chosen()

    readonly property int _duration: Theme.animationsOff ? 0 : 200

    implicitHeight: Math.max(76, content.implicitHeight + 32)
    radius: 24
    color: isCurrent ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerLow
    border.width: isCurrent ? 2 : 1
    border.color: isCurrent ? Theme.colors.primary : Theme.colors.outlineVariant
    antialiasing: true
    activeFocusOnTab: true

    Behavior on color { ColorAnimation { duration: card._duration; easing.type: Easing.OutCubic } }
    Behavior on border.color { ColorAnimation { duration: card._duration; easing.type: Easing.OutCubic } }
    Behavior on border.width { NumberAnimation { duration: card._duration; easing.type: Easing.OutCubic } }

    Accessible.role: Accessible.RadioButton
    Accessible.name: englishName + ", " + nativeName
    Accessible.checkable: true
    Accessible.checked: isCurrent
    Accessible.focusable: true
    Accessible.onPressAction: card.chosen()
    Accessible.onToggleAction: card.chosen()

    Keys.onSpacePressed: card.chosen()
    Keys.onReturnPressed: card.chosen()
    Keys.onEnterPressed: card.chosen()

    StateLayer {
        hovered: hover.hovered
        pressed: tap.pressed
        tint: Theme.colors.onSurface
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: card.chosen()
    }

    Row {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Rectangle {
            width: 52
            height: 44
            radius: 16
            color: Theme.colors.surface
            anchors.verticalCenter: parent.verticalCenter
            AppLocaleFlag {
                option: card.option
                width: 38
                height: 27
                anchors.centerIn: parent
            }
        }
        Column {
            width: content.width - 52 - 24 - 2 * content.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            // The names are shown as they are, never translated.
            Text {
                width: parent.width
                text: card.nativeName
                color: Theme.colors.onSurface
                font.family: Theme.fontFamily
                font.pixelSize: 16 * Theme.textFactor
                font.weight: Font.Bold
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: card.englishName
                color: Theme.colors.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: 12 * Theme.textFactor
                font.weight: Theme.boldText ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        LanguageCurrentMark {
            isCurrent: card.isCurrent
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // Keyboard focus shows as a ring just outside the card.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: card.radius + 4
        color: "transparent"
        border.width: 2
        border.color: Theme.colors.primary
        visible: card.activeFocus
    }
}
