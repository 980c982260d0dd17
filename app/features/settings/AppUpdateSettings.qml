import QtQuick
import Tavrane.App

// The "App updates" card: the two update switches and the status row of the application's
// self-update, whose button fits the stage (check, download, install, or a spinner while
// something runs), with a progress bar while the package downloads.
Column {
    id: card

    property AppUpdateNotifier notifier: Providers.appUpdate

    spacing: 0

    readonly property bool _upToDate: viewModel.statusKind === "upToDate"
    readonly property bool _newRelease: viewModel.statusKind === "newRelease"
    readonly property bool _failed: viewModel.statusKind === "error"

    AppUpdateCardViewModel {
        id: viewModel
        notifier: card.notifier
    }

    SettingsRow {
        objectName: "automaticChecksRow"
        iconName: "update"
        text: "Automatic update checks"
        subtitle: "Check GitHub Releases when Tavrane starts"
        // The switch takes the keyboard.
        focusPolicy: Qt.NoFocus
        onClicked: viewModel.setAutomaticChecks(!automaticSwitch.checked)
        AppSwitch {
            id: automaticSwitch
            objectName: "automaticChecksSwitch"
            text: "Automatic update checks"
            checked: card.notifier ? card.notifier.automaticChecks : false
            // The switch shows the stored value: a turn asks for the change, then follows it.
            onToggled: {
                viewModel.setAutomaticChecks(checked)
                checked = Qt.binding(() => card.notifier ? card.notifier.automaticChecks : false)
            }
        }
    }
    SettingsRow {
        objectName: "backgroundDownloadsRow"
        iconName: "download"
        text: "Download updates in background"
        subtitle: "Prepare the correct Windows or Android package while you work"
        enabled: card.notifier ? card.notifier.automaticChecks : false
        focusPolicy: Qt.NoFocus
        onClicked: viewModel.setBackgroundDownloads(!backgroundSwitch.checked)
        AppSwitch {
            id: backgroundSwitch
            objectName: "backgroundDownloadsSwitch"
            text: "Download updates in background"
            checked: card.notifier ? card.notifier.backgroundDownloads : false
            onToggled: {
                viewModel.setBackgroundDownloads(checked)
                checked = Qt.binding(() => card.notifier ? card.notifier.backgroundDownloads : false)
            }
        }
    }
    AppDivider {
        x: 12
        width: parent.width - 24
    }
    SettingsRow {
        objectName: "updateStatusRow"
        text: viewModel.title
        subtitle: viewModel.detectingVersion ? "Installed version: " + qsTr("detecting…") : viewModel.subtitle
        trailingMark: "none"
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        leading: Component {
            AppIcon {
                objectName: "updateStatusIcon"
                name: card._upToDate ? "check_circle" : card._newRelease ? "new_releases" : card._failed ? "error" : "system_update"
                color: card._upToDate ? (Theme.isDark ? "#81C784" : "#2E7D32") : card._failed ? Theme.colors.error : Theme.colors.primary
            }
        }
        // qmllint enable unqualified

        Item {
            implicitWidth: viewModel.actionKind === "busy" ? 24 : actionButton.implicitWidth
            implicitHeight: viewModel.actionKind === "busy" ? 24 : actionButton.implicitHeight
            AppProgressIndicator {
                objectName: "updateSpinner"
                visible: viewModel.actionKind === "busy"
                anchors.centerIn: parent
                circular: true
                indeterminate: true
                strokeWidth: 2.5
                width: 24
                height: 24
            }
            AppButton {
                id: actionButton
                objectName: "updateActionButton"
                visible: viewModel.actionKind !== "busy"
                kind: viewModel.actionKind === "download" ? "tonal" : viewModel.actionKind === "install" ? "filled" : "text"
                text: viewModel.actionKind === "download" ? "Download" : viewModel.actionKind === "install" ? "Install" : "Check now"
                onClicked: viewModel.act()
            }
        }
    }
    AppProgressIndicator {
        objectName: "updateProgressBar"
        visible: viewModel.showsProgress
        x: 16
        width: parent.width - 32
        height: visible ? 8 : 0
        value: card.notifier ? card.notifier.progress : 0
    }
    Item { width: 1; height: viewModel.showsProgress ? 8 : 0 }
}
