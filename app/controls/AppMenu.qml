import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A pop-up menu on the container colour, corner radius 8. Fill it with AppMenuItems and
// AppMenuSeparators; it opens below the item it is declared in (`popup()`), or where asked, and
// stays 8 inside the part of the window the interface fills (never over the window's frame).
T.Menu {
    id: control

    padding: 0
    topPadding: 8
    bottomPadding: 8
    implicitWidth: Math.max(200, contentItem.implicitWidth)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    leftMargin: bounds.leftMargin
    rightMargin: bounds.rightMargin
    topMargin: bounds.topMargin
    bottomMargin: bounds.bottomMargin

    // Closed, it gives the keyboard back to the control that opened it.
    readonly property PopupFocusReturn _focusReturn: PopupFocusReturn { popup: control }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.animationsOff ? 0 : 120 }
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item)
                    widest = Math.max(widest, item.implicitWidth)
            }
            return widest
        }
        model: control.contentModel
        interactive: false
        clip: true
        currentIndex: control.currentIndex
    }
    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    background: Rectangle { // qmllint disable deferred-property-id
        radius: 8
        color: Theme.colors.surfaceContainer
        border.width: 1
        border.color: Theme.colors.outlineVariant
        PopupArea {
            id: bounds
            gap: 8
        }
    }
}
