import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A filled text field with a floating label (English) and an optional error message (English).
T.TextField {
    id: control

    property string label: ""
    property string errorText: ""
    readonly property bool _hasError: errorText !== ""
    readonly property bool _floating: activeFocus || text.length > 0

    implicitWidth: 280
    // Room under the field for the error message.
    bottomInset: _hasError ? 20 : 0
    // Tall enough for the typed line (or the hint, which wraps) under the floated label, however
    // large the text.
    implicitHeight: Math.max(64 + (Theme.largerTouchTargets ? 4 : 0),
                             Math.max(contentHeight, hint.implicitHeight) + topPadding + bottomPadding - bottomInset)
                    + bottomInset
    leftPadding: 20
    rightPadding: 20
    topPadding: label !== "" ? Math.max(26, 8 + floatedLabel.implicitHeight) : 18
    bottomPadding: (label !== "" ? 10 : 18) + bottomInset

    // The label's height once floated, whether it floats now or not.
    AppText {
        id: floatedLabel
        visible: false
        english: control.label
        textRole: "bodySmall"
    }
    color: Theme.colors.onSurface
    selectionColor: Theme.colors.primary
    selectedTextColor: Theme.colors.onPrimary
    placeholderTextColor: Theme.colors.onSurfaceVariant
    font.family: Theme.fontFamily
    font.pixelSize: 16 * Theme.textFactor
    verticalAlignment: TextInput.AlignVCenter
    Accessible.name: qsTr(label)

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    background: Rectangle { // qmllint disable deferred-property-id
        radius: 18
        color: Theme.colors.surfaceContainerHigh
        border.width: control._hasError ? (control.activeFocus ? 2 : 1) : (control.activeFocus ? 2 : 0)
        border.color: control._hasError ? Theme.colors.error : Theme.colors.primary

        // Both texts start where the typed text starts: at the right in right-to-left layouts.
        AppText {
            visible: control.label !== ""
            english: control.label
            anchors.left: parent.left
            anchors.leftMargin: control.leftPadding
            y: control._floating ? 8 : (parent.height - height) / 2
            textRole: control._floating ? "bodySmall" : "bodyLarge"
            color: control._hasError ? Theme.colors.error : control.activeFocus ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
        // The hint shows inside the empty field while the label floats above it; a long one
        // wraps rather than ending in an ellipsis.
        Text {
            id: hint
            visible: control.placeholderText !== "" && control.text.length === 0 && (control._floating || control.label === "")
            text: control.placeholderText
            anchors.left: parent.left
            anchors.leftMargin: control.leftPadding
            anchors.right: parent.right
            anchors.rightMargin: control.rightPadding
            y: (control.topPadding + control.height - control.bottomPadding - height) / 2
            color: control.placeholderTextColor
            font: control.font
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
        AppText {
            visible: control._hasError
            english: control.errorText
            anchors.top: parent.bottom
            anchors.topMargin: 4
            anchors.left: parent.left
            anchors.leftMargin: control.leftPadding
            width: parent.width - 2 * control.leftPadding
            horizontalAlignment: Text.AlignLeft
            textRole: "bodySmall"
            color: Theme.colors.error
        }
    }
}
