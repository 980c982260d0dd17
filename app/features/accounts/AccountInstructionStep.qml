import QtQuick
import Tavrane.App

// One numbered step of the sign-in instructions: the number in a small circle, then the text.
Item {
    id: step

    property int number: 1
    property string english: ""

    implicitHeight: Math.max(28, label.implicitHeight)

    Rectangle {
        id: badge
        width: 28
        height: 28
        radius: 14
        color: Theme.colors.secondaryContainer
        AppText {
            anchors.centerIn: parent
            english: String(step.number)
            textRole: "labelLarge"
            color: Theme.colors.onSecondaryContainer
        }
    }
    AppText {
        id: label
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: lineCount > 1 ? undefined : badge.verticalCenter
        english: step.english
        textRole: "bodyMedium"
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
}
