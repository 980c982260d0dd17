import QtQuick
import Tavrane.App

// Read-only text the user can select and copy (a value, a link, an error text) in the theme's
// body font. A plain text edit: it is as tall as its text, descenders included, where a bare
// text area template reports the font's size and cuts them off.
TextEdit {
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    color: Theme.colors.onSurface
    selectionColor: Theme.colors.primary
    selectedTextColor: Theme.colors.onPrimary
    font.family: Theme.fontFamily
    font.pixelSize: 14 * Theme.textFactor
    font.weight: Theme.boldText ? Font.Bold : Font.Normal
    horizontalAlignment: TextEdit.AlignLeft
}
