import QtQuick
import Tavrane.App
import Qt5Compat.GraphicalEffects

// The floating navigation bar of the narrow layout: a translucent stadium over the page with a
// blur of the page behind it, or an almost opaque one without blur when transparency is reduced.
//
// The blur stays cheap: only the strip of `backdrop` under the bar is captured (a texture the
// size of the bar) and blurred, never the whole window. `backdrop` is the item the bar floats
// over, laid out in the same parent as the bar.
Item {
    id: floating

    property Item backdrop: null
    property int currentIndex: 0
    property bool labelsShown: true
    signal chosen(int index)

    readonly property bool _blurred: !Theme.reduceTransparency && backdrop !== null

    // Elevation 3: a soft shadow in the scheme's shadow colour at 18 %.
    RectangularGlow {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        glowRadius: 6
        spread: 0.1
        cornerRadius: height / 2 + glowRadius
        color: Qt.rgba(Theme.colors.shadow.r, Theme.colors.shadow.g, Theme.colors.shadow.b, 0.18)
    }

    Item {
        id: blur
        anchors.fill: parent
        visible: floating._blurred
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: blur.width
                height: blur.height
                radius: height / 2
            }
        }

        ShaderEffectSource {
            id: behind
            anchors.fill: parent
            visible: false
            live: floating._blurred
            sourceItem: floating._blurred ? floating.backdrop : null
            sourceRect: floating.backdrop ? Qt.rect(floating.x - floating.backdrop.x, floating.y - floating.backdrop.y,
                                                    floating.width, floating.height)
                                          : Qt.rect(0, 0, 0, 0)
        }
        // About a Gaussian blur of sigma 12.
        FastBlur {
            anchors.fill: parent
            source: behind
            radius: 32
        }
    }

    Rectangle {
        objectName: "floatingBarSurface"
        anchors.fill: parent
        radius: height / 2
        readonly property real _fill: Theme.reduceTransparency ? 0.98 : 0.52
        readonly property real _outline: Theme.reduceTransparency ? 0.82 : 0.42
        color: Qt.rgba(Theme.colors.surfaceContainer.r, Theme.colors.surfaceContainer.g, Theme.colors.surfaceContainer.b, _fill)
        border.width: 1
        border.color: Qt.rgba(Theme.colors.outlineVariant.r, Theme.colors.outlineVariant.g, Theme.colors.outlineVariant.b, _outline)
    }

    ScaffoldBottomBar {
        anchors.fill: parent
        currentIndex: floating.currentIndex
        labelsShown: floating.labelsShown
        onChosen: (index) => floating.chosen(index)
    }
}
