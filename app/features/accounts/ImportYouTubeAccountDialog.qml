import QtQuick
import Tavrane.App

// "Import YouTube account" (or "Refresh account"): a label and a checked Netscape cookies.txt
// file. Closes with the accepted form through `finished`, or with null when cancelled or
// dismissed by a tap beside it.
AppDialog {
    id: dialog

    property alias form: importForm
    property bool _finished: false

    signal finished(var acceptedForm)

    objectName: "importAccountDialog"

    function _finish(acceptedForm) {
        if (_finished)
            return
        _finished = true
        close()
        finished(acceptedForm)
    }

    onClosed: _finish(null)

    ImportAccountForm {
        id: importForm
    }

    heading: importForm.refreshing ? "Refresh account" : "Import YouTube account"
    headingIconName: "cookie"

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Flickable { // qmllint disable deferred-property-id
        implicitWidth: Math.min(520, dialog.parent ? dialog.parent.width - 96 : 520)
        implicitHeight: Math.min(fields.implicitHeight, dialog.parent ? dialog.parent.height - 260 : fields.implicitHeight)
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: fields
            width: parent.width
            spacing: 16

            AppText {
                width: parent.width
                english: "Only a Netscape-format export containing YouTube/Google cookie rows is accepted. Tavrane encrypts the content at rest. Delete the unencrypted export after it has been imported."
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Column {
                width: parent.width
                spacing: 4
                AppTextField {
                    id: labelField
                    objectName: "accountLabelField"
                    width: parent.width
                    label: "Account label"
                    placeholderText: activeFocus && text === "" ? qsTr("Example: Personal or Music") : ""
                    text: importForm.label
                    focus: true
                    // The form keeps the first 40 characters (not UTF-16 units) of what is typed
                    // or pasted; the field shows what it kept.
                    onTextEdited: {
                        importForm.label = text
                        if (text !== importForm.label) {
                            const caret = cursorPosition
                            text = Qt.binding(() => importForm.label)
                            cursorPosition = Math.min(caret, length)
                        }
                    }
                }
                AppText {
                    objectName: "accountLabelCounter"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    text: importForm.labelLength + "/40"
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                }
            }
            AppButton {
                id: fileButton
                objectName: "chooseCookieFileButton"
                width: parent.width
                kind: "outlined"
                enabled: !importForm.picking
                iconName: importForm.fileAccepted ? "verified" : "file_open"
                text: importForm.fileAccepted ? importForm.fileName : "Choose cookies.txt"
                onClicked: importForm.pick()

                AppProgressIndicator {
                    visible: importForm.picking
                    circular: true
                    indeterminate: true
                    strokeWidth: 2
                    width: 18
                    height: 18
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            AppText {
                objectName: "importError"
                visible: importForm.error !== ""
                width: parent.width
                english: importForm.error
                color: Theme.colors.error
                wrapMode: Text.Wrap
            }
        }
    }

    footer: AppDialogFooter {
        AppButton {
            objectName: "cancelImportButton"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._finish(null)
        }
        AppButton {
            objectName: "saveAccountButton"
            kind: "filled"
            text: "Save securely"
            enabled: importForm.fileAccepted && !importForm.picking
            onClicked: if (importForm.submit()) dialog._finish(importForm)
        }
    }
}
