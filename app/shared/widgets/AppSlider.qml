import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material slider: the active track in primary, the rest in the highest surface container.
T.Slider {
    id: control

    implicitWidth: 200
    implicitHeight: 44 + (Theme.largerTouchTargets ? 4 : 0)
    hoverEnabled: true

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 16
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 8
            color: control.enabled ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
        Rectangle {
            x: control.visualPosition * parent.width
            width: parent.width - x
            height: parent.height
            radius: 8
            color: Theme.colors.surfaceContainerHighest
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 4
        height: 44
        radius: 2
        color: Theme.colors.primary
    }
}
