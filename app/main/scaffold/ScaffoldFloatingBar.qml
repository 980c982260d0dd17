import QtQuick
import Tavrane.App

// The floating navigation bar of the narrow layout: a translucent stadium over the page with a
// blur of the page behind it, or an almost opaque one without blur when transparency is reduced.
//
// `backdrop` is the item the bar floats over, laid out in the same parent as the bar.
Item {
    id: floating

    property Item backdrop: null
    property int currentIndex: 0
    property bool labelsShown: true
    signal chosen(int index)

    readonly property bool _blurred: !Theme.reduceTransparency && backdrop !== null

    // Elevation 3: a soft shadow in the scheme's shadow colour at 18 %.
    AppElevationShadow {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: height / 2
        spread: 6
        color: Qt.rgba(Theme.colors.shadow.r, Theme.colors.shadow.g, Theme.colors.shadow.b, 0.18)
    }

    // Loaded by its file, so that the blur's effects load only once a bar shows one.
    Loader {
        objectName: "floatingBarBlur"
        anchors.fill: parent
        active: floating._blurred && floating.visible
        source: active ? Qt.resolvedUrl("ScaffoldFloatingBlur.qml") : ""
        onLoaded: {
            item.bar = floating
            item.backdrop = Qt.binding(() => floating.backdrop)
        }
    }

    Rectangle {
        objectName: "floatingBarSurface"
        anchors.fill: parent
        radius: height / 2
        readonly property real _fill: Theme.reduceTransparency ? 0.98 : 0.52
        readonly property real _outline: Theme.reduceTransparency ? 0.82 : 0.42
        color: Qt.rgba(Theme.colors.surfaceContainer.r, Theme.colors.surfaceContainer.g, Theme.colors.surfaceContainer.b, _fill)
        border.width: 1
        border.color: Qt.rgba(Theme.colors.outlineVariant.r, Theme.colors.outlineVariant.g, Theme.colors.outlineVariant.b, _outline)
    }

    ScaffoldBottomBar {
        anchors.fill: parent
        currentIndex: floating.currentIndex
        labelsShown: floating.labelsShown
        onChosen: (index) => floating.chosen(index)
    }
}
