import QtQuick
import Tavrane.App

// A text row of the yt-dlp settings. Each accepted change is stored at once while the user types;
// a text its checker refuses is not stored (the value the edit began from is stored again), and it
// stays in the field with the checker's message under it, focused or not, until the user makes it
// acceptable or undoes it, or the page goes. The field keeps the caret and selection while the
// user types: it is filled from the stored value only when that value changes from elsewhere (a
// preset), which also replaces a refused text.
Column {
    id: tile

    property var viewModel
    property string field: ""
    property string label: ""
    property string hint: ""
    readonly property string storedValue: viewModel && viewModel.settings[field] !== undefined
                                          && viewModel.settings[field] !== null ? String(viewModel.settings[field]) : ""

    width: parent ? parent.width : implicitWidth
    spacing: 4

    // Set while a keystroke is handed over: the value stored then is the edit's own.
    property bool _handingOver: false

    function refill() {
        if (!_handingOver && input.text !== storedValue) {
            input.errorText = ""
            input.text = storedValue
        }
    }

    onStoredValueChanged: refill()
    Component.onCompleted: input.text = storedValue

    AppTextField {
        id: input
        objectName: tile.field + "Field"
        width: parent.width
        // The label and hint are shown as written, like yt-dlp's own option names.
        label: tile.label
        onTextEdited: {
            tile._handingOver = true
            errorText = tile.viewModel.setText(tile.field, text)
            tile._handingOver = false
        }
        onActiveFocusChanged: if (!activeFocus) tile.viewModel.fieldLeft(tile.field)
    }
    AppText {
        visible: input.errorText === "" && tile.hint !== ""
        width: parent.width
        leftPadding: 20
        rightPadding: 20
        english: tile.hint
        textRole: "bodySmall"
        color: Theme.colors.onSurfaceVariant
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
