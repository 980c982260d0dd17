import QtQuick
import QtQuick.Layouts
import Tavrane.App

// One step of the home screen's introduction: a number in a small round badge and a sentence.
RowLayout {
    id: row

    property string number: ""
    property string sentence: ""

    spacing: 12
    Rectangle {
        implicitWidth: 28
        implicitHeight: 28
        radius: 14
        color: Theme.colors.secondaryContainer
        AppText {
            anchors.centerIn: parent
            text: row.number
            textRole: "labelLarge"
            baseWeight: Font.Bold
            color: Theme.colors.onSecondaryContainer
        }
    }
    AppText {
        english: row.sentence
        textRole: "bodyMedium"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        Layout.fillWidth: true
    }
}
