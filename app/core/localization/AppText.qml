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

    readonly property var _sizes: ({
        "displaySmall": 36, "headlineSmall": 24, "titleLarge": 22, "titleMedium": 16, "titleSmall": 14,
        "bodyLarge": 16, "bodyMedium": 14, "bodySmall": 12, "labelLarge": 14, "labelMedium": 12, "labelSmall": 11
    })

    function roleWeight(name) {
        return name.startsWith("label") || name === "titleMedium" || name === "titleSmall" ? Font.Medium : Font.Normal
    }

    text: qsTr(english)
    color: Theme.colors.onSurface
    font.family: Theme.fontFamily !== "" ? Theme.fontFamily : Qt.application.font.family
    font.pixelSize: (_sizes[textRole] || 14) * (unscaled ? 1 : Theme.textFactor)
    font.weight: !unscaled && Theme.boldText ? Math.max(Font.Bold, baseWeight) : baseWeight
    elide: Text.ElideRight
}
