import QtQuick
import Tavrane.App

// A dialog's actions, set as its footer. Its buttons are declared in the order they are read side
// by side, the least committing first and the confirming one last; Tab meets them in the order
// they stand, in either direction. Side by side they stand at the dialog's trailing end. In a
// narrow window, or wherever they do not fit on one line, they stand one under the other, the
// confirming one on top: each as wide as the dialog, but for text buttons, which stand centred
// below the others.
Item {
    id: footer

    // The buttons, as read side by side.
    default property list<AppButton> buttons
    // Whether they stand one under the other.
    readonly property bool stacked: _row.count > 1
                                    && (window.area.width < narrowWidth || _row.width > width - 2 * margin)
    // Below this width of the window's interface the actions always stand one under the other.
    readonly property real narrowWidth: 520
    readonly property real margin: 24

    // How many buttons show and the width they take side by side.
    readonly property var _row: {
        let count = 0
        let width = 0
        for (let i = 0; i < buttons.length; ++i) {
            if (buttons[i].visible) {
                ++count
                width += buttons[i].implicitWidth
            }
        }
        return { count: count, width: width + Math.max(0, count - 1) * grid.spacing }
    }

    // The row with its margins: the dialog widens for it as far as it may.
    implicitWidth: _row.width + 2 * margin
    implicitHeight: grid.implicitHeight + margin

    // Tab follows the order of the items: the buttons are put in the order they stand, each
    // passing through `holder`, shown as the row is, so that none is hidden on the way.
    function _arrange() {
        const count = buttons.length
        for (let i = 0; i < count; ++i) {
            const button = buttons[stacked ? count - 1 - i : i]
            button.parent = holder
            button.parent = grid
        }
    }
    // Once the change is over: a dialog that opens shows its buttons one by one, and the form
    // they take may change on the way. Qt 6.4's qmllint does not know Qt.callLater as a method.
    onStackedChanged: Qt.callLater(_arrange) // qmllint disable type
    Component.onCompleted: {
        for (let i = 0; i < buttons.length; ++i) {
            const button = buttons[i]
            const fills = () => footer.stacked && button.kind !== "text"
            button.width = Qt.binding(() => fills() ? grid.width : button.implicitWidth)
            button.baseHeight = Qt.binding(() => fills() ? 48 : 52)
        }
        _arrange()
    }

    Item {
        id: holder
    }
    PopupArea {
        id: window
    }

    Grid {
        id: grid
        // At the trailing end, as wide as its row or, stacked, as the room within the margins.
        width: footer.stacked ? footer.width - 2 * footer.margin : implicitWidth
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: footer.margin
        columns: footer.stacked ? 1 : Math.max(1, footer._row.count)
        spacing: 8
        horizontalItemAlignment: Grid.AlignHCenter
        verticalItemAlignment: Grid.AlignVCenter
    }
}
