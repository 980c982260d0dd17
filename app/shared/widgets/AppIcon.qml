import QtQuick
import Tavrane.App

// One Material Symbols icon, drawn from the icon font by its name ("close", "check").
Text {
    property string name: ""
    property real size: 24

    text: name
    color: Theme.colors.onSurfaceVariant
    font.family: Assets.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    Accessible.ignored: true
}
