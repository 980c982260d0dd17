import QtQuick
import Tavrane.App

// One Material Symbols icon by its name ("close", "check"), outlined or `filled`. The icon
// fonts hold only the icons the QML names: the build finds a name written as a string literal
// bound to `name` of an AppIcon, or to `iconName` or any property ending in `IconName` (also as a
// key of a JavaScript object or list element). A name that only code computes goes into
// computed_icon_names.txt beside this file. An unknown name draws nothing and warns.
Text {
    property string name: ""
    property real size: 24
    property bool filled: false

    text: {
        const glyph = Assets.iconGlyph(name)
        if (glyph === "" && name !== "")
            console.warn("The icon fonts have no icon named \"" + name + "\"")
        return glyph
    }
    color: Theme.colors.onSurfaceVariant
    font.family: filled ? Assets.filledIconFontFamily : Assets.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    Accessible.ignored: true
}
