import QtQuick
import Tavrane.App

// The application's text element: `english` is written in English and shown translated for the
// interface language (again after every language change), in the theme's font, scaled by the
// text factor and made bold when the bold-text setting is on.
Text {
    id: root

    property string english: ""
    // One of the type-scale roles below; sets size and weight.
    property string textRole: "bodyMedium"
    property int baseWeight: root.roleWeight(textRole)
    // Text inside the window's title bar ignores the text settings.
    property bool unscaled: false

    // A function rather than a table property: a table would be a new object for every text.
    function roleSize(name) {
        switch (name) {
        case "displaySmall": return 36
        case "headlineSmall": return 24
        case "titleLarge": return 22
        case "titleMedium": case "bodyLarge": return 16
        case "bodySmall": case "labelMedium": return 12
        case "labelSmall": return 11
        default: return 14
        }
    }

    function roleWeight(name) {
        return name.startsWith("label") || name === "titleMedium" || name === "titleSmall" ? Font.Medium : Font.Normal
    }

    text: qsTr(english)
    color: Theme.colors.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: roleSize(textRole) * (unscaled ? 1 : Theme.textFactor)
    font.weight: !unscaled && Theme.boldText ? Math.max(Font.Bold, baseWeight) : baseWeight
    elide: Text.ElideRight
}
