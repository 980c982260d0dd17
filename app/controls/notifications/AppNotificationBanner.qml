import QtQuick
import QtQuick.Layouts
import Tavrane.App

// One in-app banner near the bottom centre of its host: an icon tile in the kind's accent
// colour, the title, up to three lines of message, the action text when there is one, and a
// close button. AppNotificationCenter makes it; `notification` holds its texts and drives its
// entrance and exit, which slide it up from 0.32 of its height, scale it from 0.96 about its
// bottom centre and fade it in (the fade in a straight line, without the overshoot).
Item {
    id: banner

    property AppNotificationBannerState notification: null
    property AppNotificationHost host: null

    readonly property int kind: notification ? notification.kind : AppNotificationKind.AppNotificationKind.info
    readonly property bool tappable: notification !== null && notification.tappable
    readonly property string title: notification ? notification.title : ""
    readonly property string message: notification ? notification.message : ""
    // The message as shown: translated, unless it is the user's own words.
    readonly property string shownMessage: notification && notification.messageAsIs ? message : qsTr(message)
    readonly property string actionLabel: notification ? notification.actionLabel : ""
    readonly property real progress: notification ? notification.progress : 0

    // Icon names stay literal here: the icon font only carries the icons named in the sources.
    readonly property string iconName: {
        switch (kind) {
        case AppNotificationKind.AppNotificationKind.success: return "check_circle"
        case AppNotificationKind.AppNotificationKind.warning: return "warning"
        case AppNotificationKind.AppNotificationKind.error: return "error"
        case AppNotificationKind.AppNotificationKind.download: return "download"
        case AppNotificationKind.AppNotificationKind.update: return "system_update"
        default: return "info"
        }
    }
    readonly property color accent: {
        switch (kind) {
        case AppNotificationKind.AppNotificationKind.success:
        case AppNotificationKind.AppNotificationKind.warning: return Theme.colors.tertiary
        case AppNotificationKind.AppNotificationKind.error: return Theme.colors.error
        case AppNotificationKind.AppNotificationKind.download: return Theme.colors.secondary
        default: return Theme.colors.primary
        }
    }

    // 12 from either side, at most 660 wide and centred; the bottom edge floats above the
    // host's clearance and keeps clear of the system inset (at least 2).
    readonly property real _bottomGap: (host ? host.bottomClearance : 0) + 12 + Math.max(host ? host.bottomInset : 0, 2)
    width: parent ? Math.max(0, Math.min(660, parent.width - 24)) : 0
    height: surface.height
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - _bottomGap - height : 0

    opacity: notification ? notification.value : 0
    transform: [
        Scale {
            origin.x: banner.width / 2
            origin.y: banner.height
            xScale: 0.96 + 0.04 * banner.progress
            yScale: xScale
        },
        Translate { y: (1 - banner.progress) * 0.32 * banner.height }
    ]

    Accessible.role: Accessible.AlertMessage
    // Qt 6.4's qmllint does not know JavaScript's array methods on a list.
    Accessible.name: [qsTr(title), shownMessage].filter(text => text !== "").join(": ") // qmllint disable type

    function _activate() {
        if (banner.tappable)
            banner.notification.activate()
    }

    Binding {
        target: banner.notification
        property: "animationsOff"
        value: Theme.animationsOff
        when: banner.notification !== null
    }

    AppElevationShadow {
        anchors.fill: surface
        anchors.topMargin: 4
        radius: surface.radius
        spread: 8
        color: Qt.rgba(Theme.colors.shadow.r, Theme.colors.shadow.g, Theme.colors.shadow.b, 0.28)
    }

    Rectangle {
        id: surface

        width: parent.width
        height: content.implicitHeight + 24
        radius: 24
        antialiasing: true
        color: Theme.colors.surfaceContainerHighest
        border.width: 1
        border.color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, 0.42)
        Behavior on color { ColorAnimation { duration: Theme.animationsOff ? 0 : 200 } }

        // The whole surface is the tap target when the banner carries an action; otherwise it
        // only keeps the pointer from reaching what lies below.
        MouseArea {
            id: tapArea
            objectName: "bannerTapArea"
            anchors.fill: parent
            hoverEnabled: banner.tappable
            cursorShape: banner.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
            activeFocusOnTab: banner.tappable
            onClicked: banner._activate()
            Keys.onReturnPressed: banner._activate()
            Keys.onEnterPressed: banner._activate()
            Keys.onSpacePressed: banner._activate()
            Accessible.role: Accessible.Button
            Accessible.name: qsTr(banner.actionLabel !== "" ? banner.actionLabel : banner.title)
            Accessible.ignored: !banner.tappable
            Accessible.onPressAction: banner._activate()

            StateLayer {
                visible: banner.tappable
                hovered: tapArea.containsMouse || tapArea.activeFocus
                pressed: tapArea.pressed
                tint: Theme.colors.onSurface
            }
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 8
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 0

            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                Layout.alignment: Qt.AlignVCenter
                radius: 15
                color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: banner.iconName
                    color: banner.accent
                }
            }

            // Texts keep to the start edge (mirrored in right-to-left languages), whatever their
            // own script.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.alignment: Qt.AlignVCenter
                spacing: 0

                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    english: banner.title
                    textRole: "titleSmall"
                    baseWeight: Font.Black
                    maximumLineCount: 1
                }
                AppText {
                    objectName: "bannerMessage"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    horizontalAlignment: Text.AlignLeft
                    text: banner.shownMessage
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                }
                AppText {
                    Layout.fillWidth: true
                    Layout.topMargin: 5
                    visible: banner.actionLabel !== ""
                    horizontalAlignment: Text.AlignLeft
                    english: banner.actionLabel
                    textRole: "labelMedium"
                    baseWeight: Font.ExtraBold
                    color: banner.accent
                    // What the user is asked to do is read whole, in every language.
                    wrapMode: Text.Wrap
                }
            }

            AppIconButton {
                id: closeButton
                objectName: "bannerCloseButton"
                Layout.alignment: Qt.AlignVCenter
                iconName: "close"
                text: "Dismiss"
                onClicked: {
                    if (banner.notification)
                        banner.notification.dismiss()
                }
            }
        }
    }
}
