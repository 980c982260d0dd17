import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A flat card on the low surface container, corner radius 24, its content clipped.
T.Frame {
    padding: 16
    clip: true
    // The templates leave a frame's size to the style: it is its content's, padded.
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    background: Rectangle {
        radius: 24
        color: Theme.colors.surfaceContainerLow
        antialiasing: true
    }
}
