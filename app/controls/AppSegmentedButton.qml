import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// A connected row of mutually exclusive segments in one outline: the outer ends rounded, the
// inner joins square with a single divider line, the selected segment filled with the secondary
// container and marked with a check. `labels` are English. `activated(index)` reports a choice.
Item {
    id: root

    property var labels: []
    property int currentIndex: 0
    signal activated(int index)

    readonly property real _segmentHeight: 40 + (Theme.largerTouchTargets ? 4 : 0)
    // Every segment is as wide as the widest, so the group does not move when the choice does.
    property real _segmentWidth: 0

    function _measure() {
        let widest = 0
        for (let i = 0; i < segments.count; ++i) {
            const segment = segments.itemAt(i)
            if (segment)
                widest = Math.max(widest, segment.implicitWidth)
        }
        _segmentWidth = widest
    }

    implicitWidth: row.implicitWidth
    implicitHeight: _segmentHeight
    Accessible.role: Accessible.Grouping

    Row {
        id: row

        Repeater {
            id: segments

            model: root.labels
            onItemAdded: root._measure()
            onItemRemoved: root._measure()

            delegate: T.Button {
                id: segment

                required property int index
                required property string modelData
                readonly property bool selected: index === root.currentIndex
                readonly property bool first: index === 0
                readonly property bool last: index === segments.count - 1
                // The ends that lie on the left and the right of the screen.
                readonly property bool atLeft: LayoutMirroring.enabled ? last : first
                readonly property bool atRight: LayoutMirroring.enabled ? first : last

                width: root._segmentWidth
                height: root._segmentHeight
                hoverEnabled: true
                leftPadding: 12
                rightPadding: 12
                // Room for the check mark, so the width does not depend on the choice.
                implicitWidth: label.implicitWidth + 18 + 8 + leftPadding + rightPadding
                onImplicitWidthChanged: root._measure()
                Accessible.role: Accessible.RadioButton
                Accessible.name: qsTr(modelData)
                Accessible.checked: selected
                Accessible.onPressAction: AccessibleActions.click(segment)
                Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(segment, event)
                Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(segment, event)
                onClicked: {
                    root.currentIndex = index
                    root.activated(index)
                }

                // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
                contentItem: Item { // qmllint disable deferred-property-id
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon {
                            visible: segment.selected
                            name: "check"
                            size: 18
                            color: Theme.colors.onSecondaryContainer
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppText {
                            id: label
                            english: segment.modelData
                            textRole: "labelLarge"
                            color: segment.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                background: Item {
                    SegmentShape {
                        anchors.fill: parent
                        roundLeft: segment.atLeft
                        roundRight: segment.atRight
                        color: segment.selected ? Theme.colors.secondaryContainer : "transparent"
                    }
                    SegmentShape {
                        anchors.fill: parent
                        roundLeft: segment.atLeft
                        roundRight: segment.atRight
                        color: Theme.colors.onSurface
                        opacity: segment.pressed ? 0.12 : segment.hovered ? 0.08 : 0
                    }
                    // One divider between two segments, on the side where the previous one lies.
                    Rectangle {
                        visible: !segment.first
                        anchors.left: parent.left
                        width: 1
                        height: parent.height
                        color: Theme.colors.outline
                    }
                    FocusRing {
                        shown: segment.visualFocus
                        shapeRadius: segment.atLeft || segment.atRight ? segment.height / 2 : 4
                    }
                }
            }
        }
    }
    // The one outline around the whole group, drawn once over the segments.
    Rectangle {
        anchors.fill: row
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.colors.outline
    }
}
