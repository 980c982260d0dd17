import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// "Select Presets to Backup": "Select All", then one ticked row per custom preset; "Backup (n)"
// hands the chosen ids over (in the order they were ticked), "Cancel" or a tap outside none.
AppDialog {
    id: dialog

    property alias presets: selection.presets

    // The chosen ids, or null when the dialog closed without a choice.
    signal finished(var ids)

    property bool _handedOver: false

    heading: "Select Presets to Backup"
    onOpened: _handedOver = false
    onClosed: {
        if (!_handedOver)
            finished(null)
    }

    function handOver(ids) {
        _handedOver = true
        finished(ids)
        close()
    }

    PresetSelectionModel {
        id: selection
    }

    // A row with `text` in English, or, with `named`, a preset's name shown as the user typed it.
    component CheckRow: T.ItemDelegate {
        id: row
        property bool ticked: false
        property bool named: false
        readonly property string shownText: named ? text : qsTr(text)
        signal toggledTo(bool on)
        width: parent ? parent.width : 0
        hoverEnabled: true
        padding: 2
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        Accessible.role: Accessible.CheckBox
        Accessible.name: shownText
        Accessible.checked: ticked
        Accessible.onPressAction: AccessibleActions.click(row)
        Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(row, event)
        Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(row, event)
        Accessible.onToggleAction: AccessibleActions.click(row)
        onClicked: toggledTo(!ticked)
        contentItem: Row {
            spacing: 8
            AppCheckBox {
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: row.shownText
                checked: row.ticked
                focusPolicy: Qt.NoFocus
                onClicked: row.toggledTo(checked)
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: row.availableWidth - 48
                text: row.shownText
                textRole: "bodyLarge"
                horizontalAlignment: Text.AlignLeft
            }
        }
        background: Rectangle {
            radius: 12
            color: "transparent"
            StateLayer { hovered: row.hovered; pressed: row.pressed }
            FocusRing { shown: row.visualFocus }
        }
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: 400
        implicitHeight: choices.implicitHeight

        Column {
            id: choices
            width: parent.width
            spacing: 4
            CheckRow {
                objectName: "selectAllRow"
                text: "Select All"
                ticked: selection.selectAll
                onToggledTo: (on) => selection.selectAll = on
            }
            AppDivider { width: parent.width }
            ListView {
                id: list
                width: parent.width
                height: Math.min(contentHeight, 320)
                clip: true
                model: selection
                delegate: CheckRow {
                    required property int index
                    required property string name
                    required property bool chosen
                    objectName: "presetRow" + index
                    width: list.width
                    text: name
                    named: true
                    ticked: chosen
                    onToggledTo: (on) => selection.setChecked(index, on)
                }
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
        AppButton {
            objectName: "backupButton"
            kind: "filled"
            text: "Backup (" + selection.selectedCount + ")"
            enabled: selection.selectedCount > 0
            onClicked: dialog.handOver(selection.selectedIds)
        }
    }
}
