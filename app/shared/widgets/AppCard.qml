import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A flat card on the low surface container, corner radius 24, its content clipped.
T.Frame {
    padding: 16
    clip: true
    background: Rectangle {
        radius: 24
        color: Theme.colors.surfaceContainerLow
        antialiasing: true
    }
}
