import QtQuick
import QtQuick.Layouts
import Tavrane.App

// One numbered step of instructions: the number in a small round badge at the start of the row
// (its right end right to left), then the sentence (English), wrapping beside it. The badge
// stands level with a sentence of one line, and at the top of a longer one.
RowLayout {
    id: step

    property int number: 1
    property string english: ""

    spacing: 12
    Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        radius: 14
        color: Theme.colors.secondaryContainer
        Layout.alignment: sentence.lineCount > 1 ? Qt.AlignTop : Qt.AlignVCenter
        AppText {
            anchors.centerIn: parent
            text: step.number
            textRole: "labelLarge"
            baseWeight: Font.Bold
            color: Theme.colors.onSecondaryContainer
        }
    }
    AppText {
        id: sentence
        english: step.english
        textRole: "bodyMedium"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        Layout.fillWidth: true
    }
}
