import QtQuick
import QtQuick.Layouts

// Its items side by side while their own widths fit the row; else the last one (the action)
// goes under the others, across the row: large text on a narrow window would squeeze a line
// to a word a row or cut a label short. Put the items in directly: a layout nested inside
// keeps the height a wrapping text had while the row was narrow.
GridLayout {
    id: row

    readonly property var _shown: {
        const shown = []
        for (let i = 0; i < children.length; ++i) {
            if (children[i].visible)
                shown.push(children[i])
        }
        return shown
    }
    readonly property bool sideBySide: {
        let total = columnSpacing * Math.max(0, _shown.length - 1)
        for (const item of _shown)
            total += item.implicitWidth
        return total <= width
    }

    function _place() {
        if (_shown.length > 0)
            _shown[_shown.length - 1].Layout.columnSpan = sideBySide ? 1 : columns
    }

    columns: Math.max(1, sideBySide ? _shown.length : _shown.length - 1)
    columnSpacing: 12
    rowSpacing: 8
    onSideBySideChanged: _place()
    on_ShownChanged: _place()
    onColumnsChanged: _place()
}
