import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// The link field: several lines (3 to 6 shown, long links wrap), a link icon in front and, while
// it holds text, a clear button at its end. The lines are only for wrapping: Tab moves on and
// Enter submits, neither goes into the link.
Rectangle {
    id: field

    property alias text: input.text
    property alias input: input
    signal edited(string text)
    signal cleared()
    signal submitted()

    readonly property real _lineHeight: metrics.lineSpacing
    // Three lines at least, six at most; longer text scrolls inside.
    implicitHeight: Math.ceil(Math.max(3 * _lineHeight, Math.min(6 * _lineHeight, input.contentHeight))) + 28
    radius: 18
    color: Theme.colors.surfaceContainerHigh
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? Theme.colors.primary : Theme.colors.outlineVariant

    FontMetrics {
        id: metrics
        font: input.font
    }

    function replaceText(value) {
        if (input.text !== value)
            input.text = value
        input.cursorPosition = input.text.length
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 10

        AppIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: "link"
            size: 22
            color: Theme.colors.onSurfaceVariant
        }
        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: input.implicitHeight
            interactive: contentHeight > height

            T.TextArea.flickable: T.TextArea {
                id: input
                objectName: "linkInput"
                wrapMode: TextEdit.WrapAnywhere
                padding: 0
                color: Theme.colors.onSurface
                selectionColor: Theme.colors.primary
                selectedTextColor: Theme.colors.onPrimary
                placeholderText: "https://www.youtube.com/watch?v=dQw4w9WgXcQ"
                placeholderTextColor: Theme.colors.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: 16 * Theme.textFactor
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                // Links read left to right in every language.
                horizontalAlignment: TextEdit.AlignLeft
                LayoutMirroring.enabled: false
                Accessible.name: qsTr("Media link")
                onTextChanged: field.edited(text)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                        const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                        const next = input.nextItemInFocusChain(forward)
                        if (next)
                            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        field.submitted()
                        event.accepted = true
                    }
                }

                // The hint: an example address, while the field is empty.
                Text {
                    visible: input.text.length === 0 && !input.preeditText
                    width: input.width
                    text: input.placeholderText
                    color: input.placeholderTextColor
                    opacity: 0.6
                    font: input.font
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
        AppIconButton {
            objectName: "clearLinkButton"
            visible: input.text.length > 0
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: -10
            iconName: "close"
            text: "Clear link"
            onClicked: field.cleared()
        }
    }
}
