import QtQuick
import Tavrane.App

// A small pill of format metadata; emphasised chips use the primary container and heavy type.
Rectangle {
    property string label: ""
    property bool emphasised: false

    implicitWidth: chipText.implicitWidth + 14
    implicitHeight: chipText.implicitHeight + 6
    radius: height / 2
    color: emphasised ? Theme.colors.primaryContainer : Theme.colors.surfaceContainerHighest
    AppText {
        id: chipText
        anchors.centerIn: parent
        text: parent.label
        textRole: "labelSmall"
        baseWeight: parent.emphasised ? Font.Black : Font.Medium
        color: parent.emphasised ? Theme.colors.onPrimaryContainer : Theme.colors.onSurfaceVariant
    }
}
