import QtQuick
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The bottom navigation of narrow windows: the destinations side by side, each an icon in a
// pill with its label under it (or without labels while `labelsShown` is false). The selected
// pill grows from its middle over `indicatorDuration` (320 ms, none while animations are off).
// `destinations` is a list of { label (English), iconName, selectedIconName (optional) }.
Rectangle {
    id: bar

    property var destinations: []
    property int currentIndex: 0
    property bool labelsShown: true
    property int indicatorDuration: Theme.animationsOff ? 0 : 320
    signal activated(int index)

    implicitWidth: 360
    implicitHeight: 72
    color: Theme.colors.surfaceContainer
    Accessible.role: Accessible.PageTabList

    Row {
        id: items
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8

        Repeater {
            id: repeater
            model: bar.destinations
            delegate: AppNavigationItem {
                required property int index
                required property var modelData

                width: items.width / Math.max(1, repeater.count)
                height: items.height
                text: modelData.label
                iconName: modelData.iconName
                selectedIconName: modelData.selectedIconName || modelData.iconName
                selected: index === bar.currentIndex
                labelShown: bar.labelsShown
                indicatorDuration: bar.indicatorDuration
                onClicked: bar.activated(index)
            }
        }
    }
}
