import QtQuick
import Tavrane.App
import Qt5Compat.GraphicalEffects

// The flag of an interface language (an index of the language list), as a rounded rectangle.
Item {
    id: root

    property int option: 0

    implicitWidth: 38
    implicitHeight: 27
    Accessible.ignored: true

    Image {
        id: flag
        anchors.fill: parent
        source: Assets.flag(Localization.flagCountryCode(root.option))
        sourceSize: Qt.size(root.width * 2, root.height * 2)
        fillMode: Image.PreserveAspectCrop
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: 7
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: flag
        maskSource: mask
    }
}
