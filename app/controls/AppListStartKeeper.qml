import QtQuick

// Keeps a list view that rests at its start there while its header grows (a line that wraps
// once the header is laid out, a notice that comes in): the view would hold its place among the
// rows, and the header's top would slide out of sight above it.
QtObject {
    id: keeper

    required property Flickable view
    property bool _atStart: true

    function _start() {
        return view.originY - view.topMargin
    }

    readonly property Connections _moves: Connections {
        target: keeper.view
        function onContentYChanged() { keeper._atStart = keeper.view.contentY <= keeper._start() + 0.5 }
        function onOriginYChanged() {
            if (keeper._atStart && !keeper.view.moving)
                keeper.view.contentY = keeper._start()
        }
    }
}
