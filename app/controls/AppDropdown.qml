import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// An outlined drop-down with a floating label (English): `choices` are texts shown as they are
// (or translated with `translateChoices`), `value` the chosen one; a value that is none of the
// choices shows no choice. `chosen(value)` reports a pick.
T.ComboBox {
    id: control

    property string label: ""
    property var choices: []
    property string value: ""
    property bool translateChoices: false
    signal chosen(string value)

    model: choices
    currentIndex: choices.indexOf(value)
    implicitWidth: 280
    implicitHeight: 64 + (Theme.largerTouchTargets ? 4 : 0)
    leftPadding: 20
    rightPadding: 48
    topPadding: 26
    bottomPadding: 10
    hoverEnabled: true
    Accessible.name: qsTr(label)
    // As a click: the choices open, or close when open.
    Accessible.onPressAction: {
        if (enabled)
            popup.visible ? popup.close() : popup.open()
    }
    // Enter opens the choices as Space does; on open choices the box itself takes Enter as the
    // choice. On release, as the box opens on Space's release: the release must not reach the
    // choices just opened.
    Keys.onReleased: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !popup.visible && !event.isAutoRepeat) {
            popup.open()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    onActivated: index => control.chosen(control.choices[index])

    contentItem: AppText {
        english: control.currentIndex >= 0 ? control.choices[control.currentIndex] : ""
        text: control.translateChoices ? qsTr(english) : english
        textRole: "bodyLarge"
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        color: Theme.colors.onSurface
    }
    indicator: AppIcon {
        x: control.mirrored ? 14 : control.width - width - 14
        anchors.verticalCenter: parent.verticalCenter
        name: control.popup.visible ? "arrow_drop_up" : "arrow_drop_down"
        color: Theme.colors.onSurfaceVariant
    }
    background: Rectangle {
        radius: 12
        color: "transparent"
        border.width: control.activeFocus || control.popup.visible ? 2 : 1
        border.color: control.activeFocus || control.popup.visible ? Theme.colors.primary : Theme.colors.outline

        AppText {
            english: control.label
            anchors.left: parent.left
            anchors.leftMargin: control.leftPadding
            y: 8
            textRole: "bodySmall"
            color: control.activeFocus || control.popup.visible ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
        }
    }
    delegate: T.ItemDelegate {
        id: choice
        required property int index
        required property string modelData
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 48 + (Theme.largerTouchTargets ? 4 : 0)
        leftPadding: 16
        rightPadding: 16
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        Accessible.name: control.translateChoices ? qsTr(modelData) : modelData
        Accessible.onPressAction: AccessibleActions.click(choice)
        contentItem: AppText {
            english: choice.modelData
            text: control.translateChoices ? qsTr(english) : english
            textRole: "bodyLarge"
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            baseWeight: control.currentIndex === choice.index ? Font.DemiBold : Font.Normal
            color: control.currentIndex === choice.index ? Theme.colors.primary : Theme.colors.onSurface
        }
        background: Rectangle {
            color: control.currentIndex === choice.index ? Theme.colors.secondaryContainer : "transparent"
            StateLayer {
                hovered: choice.hovered || choice.highlighted
                pressed: choice.pressed
            }
        }
    }
    popup: T.Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        topPadding: 8
        bottomPadding: 8
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.delegateModel
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Rectangle {
            radius: 12
            color: Theme.colors.surfaceContainer
            border.width: 1
            border.color: Theme.colors.outlineVariant
        }
    }
}
