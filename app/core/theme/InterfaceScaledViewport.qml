import QtQuick
import Tavrane.App

// Lays the interface out at a smaller or larger logical size and stretches it to fill the
// available area, so that everything scales together. `publishedScale` tells dependants of a
// change only when the scale moved by 0.001 or more.
Item {
    id: root

    property real interfaceScale: 1
    default property alias content: inner.data

    readonly property real effectiveScale: Math.min(2, Math.max(0.5, interfaceScale))
    readonly property bool stretched: Math.abs(effectiveScale - 1) >= 0.001
    property real publishedScale: 1
    // The size the interface is laid out at.
    readonly property size logicalSize: Qt.size(inner.width, inner.height)

    onEffectiveScaleChanged: {
        if (Math.abs(effectiveScale - publishedScale) >= 0.001)
            publishedScale = effectiveScale
    }
    Component.onCompleted: publishedScale = effectiveScale
    clip: stretched

    Item {
        id: inner
        width: root.stretched ? root.width / root.effectiveScale : root.width
        height: root.stretched ? root.height / root.effectiveScale : root.height
        transform: Scale {
            xScale: root.stretched && inner.width > 0 ? root.width / inner.width : 1
            yScale: root.stretched && inner.height > 0 ? root.height / inner.height : 1
        }
    }
}
