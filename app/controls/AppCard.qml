import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A flat card on the low surface container, corner radius 24, its content clipped.
T.Frame {
    // Sized by its content, like the styled frames.
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, contentHeight + topPadding + bottomPadding)
    padding: 16
    clip: true
    background: Rectangle {
        radius: 24
        color: Theme.colors.surfaceContainerLow
        antialiasing: true
    }
}
