import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// A dialog of the settings screen that offers one choice out of a list: a radio row per option
// (a title and, when given, a description), the current one selected, and "Cancel". A tap
// outside closes it too. Choosing a row emits `chosen`; whoever opened the dialog closes it.
AppDialog {
    id: dialog

    property string iconName: ""
    property string intro: ""
    // Each an English title, or a map of "title" and "description".
    property var options: []
    property int current: -1
    property real contentMaxWidth: 520

    signal chosen(int index)

    function titleOf(option) { return typeof option === "string" ? option : option.title }
    function descriptionOf(option) { return typeof option === "string" ? "" : (option.description || "") }

    headingIconName: dialog.iconName

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: Math.min(dialog.contentMaxWidth, 400)
        implicitHeight: choices.implicitHeight

        Column {
            id: choices
            width: parent.width
            spacing: 4

            AppText {
                visible: dialog.intro !== ""
                width: parent.width
                english: dialog.intro
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                bottomPadding: 8
            }
            Repeater {
                model: dialog.options
                T.ItemDelegate {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "choice" + index
                    width: parent.width
                    hoverEnabled: true
                    padding: 4
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    text: dialog.titleOf(modelData)
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: qsTr(text)
                    Accessible.checked: radio.checked
                    Accessible.onPressAction: AccessibleActions.click(row)
                    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(row, event)
                    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(row, event)
                    Accessible.onToggleAction: AccessibleActions.click(row)
                    onClicked: dialog.chosen(index)

                    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
                    contentItem: Row { // qmllint disable deferred-property-id
                        spacing: 8
                        AppRadioButton {
                            id: radio
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.text
                            checked: row.index === dialog.current
                            focusPolicy: Qt.NoFocus
                            onClicked: dialog.chosen(row.index)
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.availableWidth - radio.width - 8
                            spacing: 2
                            AppText {
                                width: parent.width
                                english: row.text
                                textRole: "bodyLarge"
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                            }
                            AppText {
                                visible: english !== ""
                                width: parent.width
                                english: dialog.descriptionOf(row.modelData)
                                textRole: "bodySmall"
                                color: Theme.colors.onSurfaceVariant
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    background: Rectangle {
                        radius: 12
                        color: "transparent"
                        StateLayer {
                            hovered: row.hovered
                            pressed: row.pressed
                        }
                        FocusRing {
                            shown: row.visualFocus
                        }
                    }
                }
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "choiceCancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
