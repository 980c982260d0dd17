import QtQuick
import Qt5Compat.GraphicalEffects

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The frosted backdrop of the floating bar: the strip of `backdrop` under `bar` (a texture the
// size of the bar, never the whole window), blurred and cut to the bar's stadium shape. The bar
// loads it only while it shows a blur, so the effect's run-time shaders are set up only then.
Item {
    id: blur

    property Item backdrop: null
    property Item bar: null

    layer.enabled: true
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
        sourceItem: blur.backdrop
        sourceRect: blur.backdrop && blur.bar
                    ? Qt.rect(blur.bar.x - blur.backdrop.x, blur.bar.y - blur.backdrop.y, blur.bar.width, blur.bar.height)
                    : Qt.rect(0, 0, 0, 0)
    }
    // About a Gaussian blur of sigma 12.
    FastBlur {
        anchors.fill: parent
        source: behind
        radius: 32
    }
}
