import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A row of tabs (`labels` in English, optional `iconNames`): the selected tab lies on a stadium
// of the secondary container that covers the whole tab and slides to the tab chosen next; no
// divider line under the row. `activated(index)` reports a choice. Tabs never shrink below their
// labels; a row too wide for the bar scrolls. The arrow keys move to the tab beside in the
// direction pressed (the next one is to the left in a right-to-left layout) and choose it.
T.TabBar {
    id: control

    property var labels: []
    property var iconNames: []
    property int indicatorDuration: Theme.animationsOff ? 0 : 250
    signal activated(int index)

    function _chooseBeside(index, step) {
        const beside = index + step
        if (beside < 0 || beside >= count)
            return
        itemAt(beside).forceActiveFocus(Qt.TabFocusReason)
        activated(beside)
    }

    // The tabs' own widths side by side (never their laid-out widths, which follow the bar).
    readonly property real labelsWidth: {
        let total = spacing * Math.max(0, count - 1)
        for (let i = 0; i < count; ++i) {
            const tab = itemAt(i)
            if (tab)
                total += tab.implicitWidth
        }
        return total
    }

    implicitWidth: labelsWidth + leftPadding + rightPadding
    implicitHeight: 48 + (Theme.largerTouchTargets ? 4 : 0)
    spacing: 4
    Accessible.role: Accessible.PageTabList

    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: ListView { // qmllint disable deferred-property-id
        id: tabRow
        ScrollFollowsFocus.enabled: true
        model: control.contentModel
        currentIndex: control.currentIndex
        spacing: control.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        interactive: contentWidth > width
        highlightMoveDuration: control.indicatorDuration
        highlightResizeDuration: control.indicatorDuration
        highlightFollowsCurrentItem: true
        // When the tabs are wider than the bar, the row scrolls and keeps the chosen tab in view.
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 48
        preferredHighlightEnd: width - 48
        highlight: Rectangle {
            radius: height / 2
            color: Theme.colors.secondaryContainer
        }
        // A mouse wheel turns only up and down, which a sideways row ignores: the row takes it as
        // a scroll towards its end (down) or its start (up). Sideways turns stay the row's own.
        WheelHandler {
            objectName: "tabRowWheel"
            orientation: Qt.Vertical
            enabled: tabRow.interactive
            onWheel: (event) => {
                const turned = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 2
                const towardsEnd = tabRow.effectiveLayoutDirection === Qt.RightToLeft ? turned : -turned
                const farthest = tabRow.originX + tabRow.contentWidth - tabRow.width
                tabRow.contentX = Math.max(tabRow.originX, Math.min(farthest, tabRow.contentX + towardsEnd))
            }
        }
    }
    background: Item {}

    // A bound file loses its ListView's highlight in Qt 6.4.2 (the chosen tab's pill is not drawn),
    // so the delegate's reads of this document's ids stay unbound, as meant.
    // qmllint disable unqualified
    Repeater {
        model: control.labels
        delegate: T.TabButton {
            id: tab

            required property int index
            required property string modelData
            readonly property string iconName: control.iconNames[index] || ""
            readonly property bool selected: control.currentIndex === index

            hoverEnabled: true
            leftPadding: 16
            rightPadding: 16
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            // The bar shares its width equally, but never squeezes a tab below its label: when the
            // labels do not fit (long words, a narrow window), each keeps its own width and the row
            // scrolls.
            width: control.labelsWidth > control.availableWidth
                   ? implicitWidth
                   : Math.max(implicitWidth, (control.availableWidth - control.spacing * (control.count - 1)) / Math.max(1, control.count))
            implicitHeight: control.implicitHeight
            Accessible.name: qsTr(modelData)
            Accessible.onPressAction: AccessibleActions.click(tab)
            Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(tab, event)
            Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(tab, event)
            Keys.onLeftPressed: control._chooseBeside(index, control.mirrored ? 1 : -1)
            Keys.onRightPressed: control._chooseBeside(index, control.mirrored ? -1 : 1)
            onClicked: control.activated(index)

            contentItem: Row {
                spacing: 8
                AppIcon {
                    visible: tab.iconName !== ""
                    name: tab.iconName
                    size: 20
                    color: tab.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppText {
                    english: tab.modelData
                    textRole: "titleSmall"
                    baseWeight: tab.selected ? Font.Bold : Font.Medium
                    color: tab.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                radius: height / 2
                color: "transparent"
                StateLayer {
                    hovered: tab.hovered
                    pressed: tab.pressed
                }
                FocusRing {
                    shown: tab.visualFocus
                }
            }
        }
    }
    // qmllint enable unqualified
}
