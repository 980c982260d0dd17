import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// The root navigator: the router's location at the bottom (the main scaffold for its four
// pages, else the page of the location on its own) and the pushed pages above it. It fills its
// parent, which should be the whole interface: its width is published as the interface's width.
Item {
    id: root

    property AppRouter router: Providers.router
    // Where application-wide banners appear: over everything the root navigator shows.
    readonly property Item overlayArea: rootOverlayArea

    readonly property string _notFoundPage: AppPages.routeNotFound
    // What the navigator shows: its bottom ("shell" or the location shown alone) and the
    // locations pushed above it.
    property string _shownBase: ""
    property var _shownPushed: []

    function _component(location) {
        return pages.component(router.pageTypeOf(location))
    }

    function _properties(location) {
        if (router.isOpenedPage(location))
            return router.pagePropertiesOf(location)
        return router.pageTypeOf(location) === _notFoundPage ? { "location": location } : {}
    }

    function _follow() {
        if (!router)
            return
        const base = router.showsShell ? "shell" : router.location
        // A copy: the router's list read from QML follows later changes of the list.
        const pushed = Array.from(router.pushedLocations)
        if (base !== _shownBase) {
            const page = router.showsShell ? scaffoldComponent : _component(base)
            const properties = router.showsShell ? {} : _properties(base)
            if (rootNavigator.depth === 0)
                rootNavigator.push(page, properties, T.StackView.Immediate)
            else
                rootNavigator.replace(null, page, properties, pushed.length > 0 ? T.StackView.Immediate : T.StackView.Transition)
            _shownBase = base
            _shownPushed = []
        }
        let kept = 0
        while (kept < _shownPushed.length && kept < pushed.length && _shownPushed[kept] === pushed[kept])
            ++kept
        if (kept < _shownPushed.length)
            rootNavigator.pop(rootNavigator.get(kept))
        for (let i = kept; i < pushed.length; ++i) {
            const operation = i === pushed.length - 1 ? T.StackView.Transition : T.StackView.Immediate
            rootNavigator.push(_component(pushed[i]), _properties(pushed[i]), operation)
        }
        _shownPushed = pushed
    }

    Component.onCompleted: _follow()

    Connections {
        target: root.router
        function onLocationChanged() { root._follow() }
        function onPushedLocationsChanged() { root._follow() }
    }

    Binding {
        target: FloatingNavigation
        property: "screenWidth"
        value: root.width
    }

    AppPageFactory {
        id: pages
    }

    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
    // reads of this document's ids are meant.
    // qmllint disable unqualified
    Component {
        id: scaffoldComponent
        MainScaffold {
            objectName: "mainScaffold"
            router: root.router
        }
    }
    // qmllint enable unqualified

    AppRouteStack {
        id: rootNavigator
        objectName: "rootNavigator"
        anchors.fill: parent
    }

    // The banners of the whole root navigator (application-wide events), above every page.
    AppNotificationHost {
        id: rootOverlayArea
        objectName: "rootOverlayArea"
        anchors.fill: parent
        bottomClearance: FloatingNavigation.scrollClearance
    }
}
