import QtQuick
import Tavrane.App

// The mark at the end of a language card: a filled check circle in the primary colour on the
// current language, an empty circle on the others.
Item {
    id: mark

    property bool isCurrent: false

    width: 24
    height: 24
    Accessible.ignored: true

    // The icon font has only outlined symbols: the filled circle is drawn, the check cut into it.
    Rectangle {
        anchors.centerIn: parent
        width: 20
        height: 20
        radius: 10
        color: Theme.colors.primary
        visible: mark.isCurrent
        AppIcon {
            anchors.centerIn: parent
            name: "check"
            size: 16
            color: Theme.colors.onPrimary
        }
    }
    AppIcon {
        anchors.fill: parent
        name: "radio_button_unchecked"
        size: 24
        color: Theme.colors.outlineVariant
        visible: !mark.isCurrent
    }
}
