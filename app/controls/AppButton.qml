import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A Material button: "filled", "tonal", "outlined" or "text", or "danger" (filled in the error
// colour, for an action that destroys data). `text` is English and shown
// translated. Every kind is 52 px high, so buttons of different kinds in one row share their
// height and their labels' baseline; a dialog's actions stacked full width are 48 high.
T.Button {
    id: control

    property string kind: "filled"
    property string iconName: ""
    // Only the icon shows (where room is short); the label becomes the tooltip and stays the
    // accessible name.
    property bool iconOnly: false
    // The least height, larger touch targets aside.
    property real baseHeight: 52
    readonly property bool _filled: kind === "filled" || kind === "danger"
    readonly property bool _boxed: _filled || kind === "outlined" || kind === "tonal"
    readonly property color _content: !enabled ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.38)
        : kind === "filled" ? Theme.colors.onPrimary
        : kind === "danger" ? Theme.colors.onError
        : kind === "tonal" ? Theme.colors.onSecondaryContainer
        : Theme.colors.primary

    readonly property real _extra: Theme.largerTouchTargets ? 4 : 0
    implicitWidth: Math.max(_boxed ? 64 : 48, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(baseHeight, implicitContentHeight + topPadding + bottomPadding) + _extra
    leftPadding: iconOnly ? 14 : _boxed ? 24 : 12
    rightPadding: leftPadding
    topPadding: 14
    bottomPadding: 14
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.onPressAction: AccessibleActions.click(control)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(control, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(control, event)

    // The icon and label stay centred however wide the button is stretched.
    // Named parts make it immediate: on the unstyled templates no style item is saved by deferring.
    contentItem: Item { // qmllint disable deferred-property-id
        id: contentArea
        // The width the label asks for on one line, not the one it has been given: a button
        // squeezed by its row does not ask for less because it was squeezed.
        implicitWidth: _iconSpace + (label.visible ? _oneLine : 0)
        implicitHeight: content.implicitHeight
        readonly property real _oneLine: labelOnOneLine.needed
        // What the icon and its gap take before the label.
        readonly property real _iconSpace: icon.visible ? icon.width + content.spacing : 0

        OneLineWidth {
            id: labelOnOneLine
            of: label
        }

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                id: icon
                visible: control.iconName !== ""
                name: control.iconName
                size: 18
                color: control._content
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                id: label
                visible: !control.iconOnly
                // A label longer than the button is wide (a long translation at large text in a
                // narrow window) wraps onto more lines instead of running past the button's edge.
                width: Math.max(0, Math.min(contentArea._oneLine, contentArea.width - contentArea._iconSpace))
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                english: control.text
                textRole: "labelLarge"
                baseWeight: control._filled ? Font.Bold : Font.Medium
                color: control._content
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // Shown to the keyboard too: a focused icon says what it does. Made only while it shows: a
    // list of cards with a button each does not wait for tooltips nobody sees.
    Loader {
        active: control.iconOnly && (control.hovered || control.visualFocus)
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        sourceComponent: AppTooltip {
            parent: control
            text: control.text
            visible: true
        }
        // qmllint enable unqualified
    }

    background: Rectangle {
        radius: height / 2
        color: !control.enabled && control._boxed && control.kind !== "outlined" ? Qt.rgba(Theme.colors.onSurface.r, Theme.colors.onSurface.g, Theme.colors.onSurface.b, 0.12)
            : control.kind === "filled" ? Theme.colors.primary
            : control.kind === "danger" ? Theme.colors.error
            : control.kind === "tonal" ? Theme.colors.secondaryContainer
            : "transparent"
        border.width: control.kind === "outlined" ? 1 : 0
        border.color: Theme.colors.outline
        StateLayer {
            hovered: control.hovered
            pressed: control.pressed
            tint: control._content
        }
        FocusRing {
            shown: control.visualFocus
        }
    }
}
