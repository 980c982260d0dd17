import QtQuick
import Tavrane.App

// Pages side by side in reading order (the first at the right in a right-to-left layout), the
// page of `currentIndex` filling the view: choosing another slides there, and a drag across the
// pages follows the pointer and settles on the page it was swiped to. Only the pages in view are
// shown, so Tab never takes the keyboard into a page out of sight.
//
// The pages are placed here alone. Qt 6.4's SwipeView places its pages left to right whatever the
// layout direction and leaves the rest to a ListView, which, right to left, stands half a page off
// while its automatic highlight grows to the page's width and loses the page when resized.
Item {
    id: control

    default property list<Item> pages
    property int currentIndex: 0
    property int slideDuration: Theme.animationsOff ? 0 : 250

    readonly property bool _rightToLeft: LayoutMirroring.enabled

    function _adopt(page, index) {
        page.parent = strip.contentItem
        page.width = Qt.binding(() => strip.width)
        page.height = Qt.binding(() => strip.height)
        page.x = Qt.binding(() => strip.placeOf(index) * strip.width)
        page.visible = Qt.binding(() => Math.abs(page.x - strip.contentX) < strip.width)
    }

    clip: true
    on_RightToLeftChanged: strip.restOn(currentIndex, false)
    onCurrentIndexChanged: {
        if (!strip.dragging)
            strip.restOn(currentIndex, true)
    }
    Component.onCompleted: {
        for (let index = 0; index < pages.length; ++index)
            _adopt(pages[index], index)
        strip.restOn(currentIndex, false)
    }

    Flickable {
        id: strip

        // The place from the left, counted in pages, where the page of `index` stands; the same
        // turns a place back into its page.
        function placeOf(index) {
            return control._rightToLeft ? control.pages.length - 1 - index : index
        }
        function restOn(index, slide) {
            slideMotion.stop()
            const target = placeOf(index) * width
            if (slide && control.slideDuration > 0 && Math.abs(contentX - target) >= 0.5) {
                slideMotion.to = target
                slideMotion.start()
            } else {
                contentX = target
            }
        }
        // After a drag: the nearest page, or the next one in the direction of a flick.
        function settle() {
            if (dragging || width <= 0)
                return
            const velocity = flicking ? horizontalVelocity : 0
            cancelFlick()
            const at = contentX / width
            let place = Math.round(at)
            if (Math.abs(velocity) >= 400)
                place = velocity > 0 ? Math.ceil(at) : Math.floor(at)
            control.currentIndex = placeOf(Math.max(0, Math.min(control.pages.length - 1, place)))
            restOn(control.currentIndex, true)
        }

        anchors.fill: parent
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width * control.pages.length
        contentHeight: height

        onWidthChanged: restOn(control.currentIndex, false)
        // Once the release has started its flick, whose speed tells the way. Qt 6.4's qmllint does
        // not know Qt.callLater as a method.
        onDraggingChanged: if (!dragging) Qt.callLater(settle) // qmllint disable type

        NumberAnimation {
            id: slideMotion
            target: strip
            property: "contentX"
            duration: control.slideDuration
            easing.type: Easing.OutCubic
        }
    }
}
