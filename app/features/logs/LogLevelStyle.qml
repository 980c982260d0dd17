import QtQuick
import Tavrane.App

// The colour and icon of each log level (index -1: a session marker).
QtObject {
    readonly property var iconNames: ["route", "bug_report", "info", "warning", "error", "dangerous"]
    readonly property string sessionIconName: "power_settings_new"

    function colorOf(level) {
        switch (level) {
        case 0: return Theme.colors.outline
        case 1: return Theme.colors.tertiary
        case 2: return Theme.colors.primary
        case 3: return "#F57C00"
        case 4: return Theme.colors.error
        case 5: return "#AB47BC"
        default: return Theme.colors.outline
        }
    }
    function iconOf(level) {
        return level >= 0 && level < iconNames.length ? iconNames[level] : sessionIconName
    }
}
