import QtQuick
import Tavrane.App

// One saved account: its name, when its cookies were refreshed, whether it is active (else a
// "Switch" to make it so), and "Sign in again" and "Sign out".
Rectangle {
    id: card

    property string accountId: ""
    property string name: ""
    property string refreshed: ""
    property bool active: false

    signal switchRequested()
    signal refreshRequested()
    signal signOutRequested()

    implicitHeight: cardContent.implicitHeight + 32
    radius: 24
    color: active ? Theme.colors.primaryContainer : Theme.colors.surfaceContainerLow
    readonly property color _content: active ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface

    Column {
        id: cardContent
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight)

            AppIcon {
                id: leading
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                name: card.active ? "verified_user" : "person_outline"
                color: card._content
            }
            Column {
                id: texts
                anchors.left: leading.right
                anchors.leftMargin: 16
                anchors.right: trailing.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    // The user's own name for the account, shown as it is.
                    text: card.name
                    textRole: "titleMedium"
                    baseWeight: Font.Bold
                    color: card._content
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: qsTr("Cookies refreshed %1").arg(card.refreshed)
                    textRole: "bodySmall"
                    color: card._content
                    opacity: 0.8
                    elide: Text.ElideRight
                }
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: card.active ? activeChip.implicitWidth : switchButton.implicitWidth
                implicitHeight: card.active ? activeChip.implicitHeight : switchButton.implicitHeight
                width: implicitWidth
                height: implicitHeight

                Rectangle {
                    id: activeChip
                    visible: card.active
                    implicitWidth: chipRow.implicitWidth + 24
                    implicitHeight: 32
                    radius: 8
                    color: Theme.colors.primary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("Active")
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { name: "check"; size: 18; color: Theme.colors.onPrimary; anchors.verticalCenter: parent.verticalCenter }
                        AppText {
                            english: "Active"
                            textRole: "labelLarge"
                            color: Theme.colors.onPrimary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                AppButton {
                    id: switchButton
                    objectName: "switchAccountButton"
                    visible: !card.active
                    kind: "tonal"
                    text: "Switch"
                    onClicked: card.switchRequested()
                }
            }
        }
        AppDivider { width: parent.width }
        Flow {
            width: parent.width
            spacing: 4
            layoutDirection: Qt.RightToLeft
            AppButton {
                objectName: "signOutButton"
                kind: "text"
                iconName: "logout"
                text: "Sign out"
                onClicked: card.signOutRequested()
            }
            AppButton {
                objectName: "refreshAccountButton"
                kind: "text"
                iconName: "refresh"
                text: "Sign in again"
                onClicked: card.refreshRequested()
            }
        }
    }
}
