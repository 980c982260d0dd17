import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The frame of the four primary screens (Home, History, Downloads, Settings) and the shell
// navigator that shows the router's page among them.
//
// 760 wide or more: a side rail beside the page (extended, with labels, from 1240). Narrower:
// a bottom bar under the page, or, with floating navigation on, a floating bar over the page
// that collapses while the user scrolls down and expands when they scroll up; there, a
// horizontal swipe on a primary page moves to the neighbouring destination.
//
// The scaffold learns of the user's scrolling from the pointer moves and wheel turns on its way
// to the page (ScrollActivityObserver), so every page's scroll views take part without knowing
// of the bar, and no event is taken from them.
Rectangle {
    id: scaffold

    property AppRouter router: Providers.router

    color: Theme.scaffoldBackground

    MainScaffoldViewModel {
        id: viewModel
        router: scaffold.router
        width: scaffold.width
        floatingNavigation: Theme.floatingNavigation
        animationsOff: Theme.animationsOff
    }

    AppPageFactory {
        id: pages
    }

    property string _shownPath: ""
    // The sub-pages shown above the routed page (keys of the router's shellPushedLocations).
    property var _shownPushed: []

    // Shows the router's shell page; a location outside the shell is not this navigator's.
    function _showRoutedPage() {
        if (!router || !router.showsShell || router.path === _shownPath)
            return
        const component = pages.component(router.pageTypeOf(router.path))
        if (!component)
            return
        if (shellNavigator.depth === 0)
            shellNavigator.push(component, {}, T.StackView.Immediate)
        else
            shellNavigator.replace(null, component)
        _shownPath = router.path
        _shownPushed = []
        _followPushed()
    }

    // Shows the sub-pages the router has opened on this navigator; a sub-page's own
    // `backRequested`, when it has one, closes it.
    function _followPushed() {
        if (!router || shellNavigator.depth === 0)
            return
        const pushed = Array.from(router.shellPushedLocations)
        let kept = 0
        while (kept < _shownPushed.length && kept < pushed.length && _shownPushed[kept] === pushed[kept])
            ++kept
        if (kept < _shownPushed.length)
            shellNavigator.pop(shellNavigator.get(kept))
        for (let i = kept; i < pushed.length; ++i) {
            const operation = i === pushed.length - 1 ? T.StackView.Transition : T.StackView.Immediate
            const page = shellNavigator.push(pages.component(router.pageTypeOf(pushed[i])),
                                             router.pagePropertiesOf(pushed[i]), operation)
            if (page && page.backRequested)
                page.backRequested.connect(() => scaffold.router.pop())
        }
        _shownPushed = pushed
    }

    Component.onCompleted: _showRoutedPage()

    Connections {
        target: scaffold.router
        function onLocationChanged() { scaffold._showRoutedPage() }
        function onShellPushedLocationsChanged() { scaffold._followPushed() }
    }

    ScaffoldRail {
        id: rail
        objectName: "scaffoldRail"
        visible: viewModel.showsRail
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 12
        width: implicitWidth
        extended: viewModel.extendedRail
        currentIndex: viewModel.currentIndex
        onChosen: (index) => viewModel.select(index)
    }

    ScrollActivityObserver {
        id: pageArea
        objectName: "pageArea"
        anchors.left: viewModel.showsRail ? rail.right : parent.left
        anchors.leftMargin: viewModel.showsRail ? 12 : 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: viewModel.showsBottomBar ? bottomBar.top : parent.bottom
        onPointerMoved: (dy) => viewModel.pointerMoved(dy)
        onWheelScrolled: (dy) => viewModel.wheelScrolled(dy)

        AppRouteStack {
            id: shellNavigator
            objectName: "shellNavigator"
            anchors.fill: parent
        }

        // The page fades into the floating bar; the band takes no pointer.
        Rectangle {
            id: fade
            visible: viewModel.showsFloatingBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 82
            readonly property color _surface: Theme.colors.surface
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(fade._surface.r, fade._surface.g, fade._surface.b, 0) }
                GradientStop { position: 0.48; color: Qt.rgba(fade._surface.r, fade._surface.g, fade._surface.b, 0.04) }
                GradientStop { position: 0.78; color: Qt.rgba(fade._surface.r, fade._surface.g, fade._surface.b, 0.10) }
                GradientStop { position: 1; color: Qt.rgba(fade._surface.r, fade._surface.g, fade._surface.b, 0.22) }
            }
        }

        // A horizontal swipe, which may start on anything in the page; the page keeps every
        // press and vertical drag.
        DragHandler {
            id: swipe
            // Sub-pages keep every drag to themselves.
            enabled: viewModel.swipeEnabled && scaffold._shownPushed.length === 0
            target: null
            yAxis.enabled: false
            property real _lastX: 0
            onActiveChanged: {
                if (active) {
                    _lastX = 0
                    viewModel.dragStart()
                } else {
                    viewModel.dragEnd(centroid.velocity.x, Localization.isRtl)
                }
            }
            onTranslationChanged: {
                if (active) {
                    viewModel.dragUpdate(translation.x - _lastX)
                    _lastX = translation.x
                }
            }
            onCanceled: viewModel.dragCancel()
        }
    }

    ScaffoldBottomBar {
        id: bottomBar
        objectName: "bottomBar"
        visible: viewModel.showsBottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? implicitHeight : 0
        currentIndex: viewModel.currentIndex
        onChosen: (index) => viewModel.select(index)
    }

    ScaffoldFloatingBar {
        objectName: "floatingBar"
        visible: viewModel.showsFloatingBar
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: viewModel.barBottomMargin
        width: viewModel.barWidth
        height: viewModel.barHeight
        backdrop: pageArea
        currentIndex: viewModel.currentIndex
        labelsShown: viewModel.labelsShown
        onChosen: (index) => viewModel.select(index)
    }

    // The banners of the shell's screens: over the page area, beside the rail on wide windows.
    AppNotificationHost {
        id: shellOverlayArea
        objectName: "shellOverlayArea"
        anchors.fill: pageArea
        bottomClearance: FloatingNavigation.scrollClearance
    }
}
