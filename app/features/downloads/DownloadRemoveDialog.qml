import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The question before downloads leave the library: one download ("Remove from Downloads?"), a
// selection ("Remove 3 downloads?") or the library ("Clear the whole library?"). The box
// "Delete files from the device" starts as the caller says; `answered` carries the choice.
AppDialog {
    id: dialog
    objectName: "downloadRemoveDialog"

    // English, shown translated; or the download's own title (`messageIsTitle`), shown as it is.
    property string message: ""
    property bool messageIsTitle: false
    property string boxLabel: "Delete files from the device"
    property string boxNote: ""
    property string confirmLabel: "Remove"
    property string cancelLabel: "Cancel"
    property alias deleteFiles: box.checked

    signal answered(bool confirmed, bool deleteFiles)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 12
        AppText {
            visible: dialog.message !== ""
            text: dialog.messageIsTitle ? dialog.message : qsTr(dialog.message)
            textRole: "bodyMedium"
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.preferredWidth: 360
        }
        AppCheckBox {
            id: box
            text: dialog.boxLabel
            Layout.fillWidth: true
        }
        AppText {
            visible: dialog.boxNote !== ""
            english: dialog.boxNote
            textRole: "bodySmall"
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.leftMargin: 34
        }
    }
    footer: AppDialogFooter {
        AppButton {
            kind: "text"
            text: dialog.cancelLabel
            onClicked: dialog.close()
        }
        AppButton {
            kind: "filled"
            text: dialog.confirmLabel
            onClicked: { dialog.answered(true, box.checked); dialog.close() }
        }
    }
    // Every other way out (a tap outside, Escape) is a no.
    onRejected: answered(false, false)
}
