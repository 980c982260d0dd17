import QtQuick
import Tavrane.App

// "Save Custom Preset": asks for the new preset's name; "Save" hands it over (not trimmed) and
// does nothing while the field is empty.
AppDialog {
    id: dialog

    signal saveRequested(string name)

    heading: "Save Custom Preset"
    onOpened: {
        nameField.text = ""
        nameField.forceActiveFocus()
    }

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: AppTextField { // qmllint disable deferred-property-id
        id: nameField
        objectName: "presetNameField"
        label: "Preset Name"
        placeholderText: qsTr("My Custom Preset")
        onAccepted: saveButton.clicked()
    }
    footer: AppDialogFooter {
        AppButton {
            objectName: "cancelPresetButton"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
        AppButton {
            id: saveButton
            objectName: "savePresetButton"
            kind: "filled"
            text: "Save"
            onClicked: {
                if (nameField.text === "")
                    return
                dialog.close()
                dialog.saveRequested(nameField.text)
            }
        }
    }
}
