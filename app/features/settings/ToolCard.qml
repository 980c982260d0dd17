import QtQuick
import Tavrane.App

// A tool card of the settings (yt-dlp or FFmpeg): whether the tool is installed and which
// version, the release channel (yt-dlp), the newest version with an "Update Available" chip, and
// either the live progress of a download or the actions: check for updates, download (install
// or update) or re-download. Banners tell the outcome. A tool the system provides (FFmpeg on
// Linux) says so instead, and offers no actions.
Column {
    id: card

    // "ytdlp" or "ffmpeg".
    property string tool: "ytdlp"
    readonly property alias viewModel: viewModel
    readonly property bool _isFFmpeg: tool === "ffmpeg"
    readonly property color _installedColor: Theme.isDark ? "#81C784" : "#2E7D32"
    readonly property color _missingColor: Theme.isDark ? "#FFB74D" : "#E65100"

    spacing: 0

    ToolCardViewModel {
        id: viewModel
        ytDlpSettings: Providers.ytDlpSettings
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        ytDlpTool: Providers.ytDlpTool // qmllint disable type
        ffmpegTool: Providers.ffmpegTool // qmllint disable type
        tool: card.tool
        onNotice: (message, title, kind) => AppNotificationCenter.show(card, message, title, kind)
        Component.onCompleted: loadVersionInfo()
    }

    SettingsRow {
        objectName: "toolRow"
        text: viewModel.toolTitle
        subtitle: viewModel.installed ? "Installed: " + viewModel.currentVersion : "Not installed"
        trailingMark: "none"
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        leading: Component {
            AppIcon {
                objectName: "toolIcon"
                name: card._isFFmpeg ? "video_library" : "download"
                color: viewModel.installed ? card._installedColor : card._missingColor
            }
        }
        // qmllint enable unqualified
    }
    SettingsRow {
        objectName: "channelRow"
        visible: card.tool === "ytdlp"
        iconName: "alt_route"
        text: "Release channel"
        subtitle: viewModel.channel
        trailingMark: "none"
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        AppChip {
            checkable: false
            text: viewModel.channel.toUpperCase()
            focusPolicy: Qt.NoFocus
        }
    }
    SettingsRow {
        objectName: "latestRow"
        visible: viewModel.hasLatest
        iconName: "new_releases"
        text: "Latest Version"
        subtitle: viewModel.latestVersion
        trailingMark: "none"
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
        Rectangle {
            objectName: "updateAvailableChip"
            visible: viewModel.updateAvailable
            width: visible ? chipText.implicitWidth + 20 : 0
            height: visible ? 26 : 0
            radius: 13
            color: Theme.colors.primaryContainer
            AppText {
                id: chipText
                anchors.centerIn: parent
                english: "Update Available"
                textRole: "labelMedium"
                color: Theme.colors.onPrimaryContainer
            }
        }
    }
    SettingsRow {
        objectName: "systemToolRow"
        visible: viewModel.systemTool
        iconName: "terminal"
        text: "System tools"
        subtitle: "ffmpeg and ffprobe from PATH, updated by the system's package manager"
        trailingMark: "none"
        hoverEnabled: false
        focusPolicy: Qt.NoFocus
    }
    AppDivider {
        visible: !viewModel.systemTool
        x: 12
        width: parent.width - 24
    }
    Item { width: 1; height: 4; visible: !viewModel.systemTool }

    // While downloading: the progress panel instead of the actions.
    Column {
        objectName: "progressPanel"
        visible: viewModel.downloading
        x: 16
        width: parent.width - 32
        spacing: 8
        topPadding: 8
        bottomPadding: 8
        Item {
            width: parent.width
            height: progressTitle.implicitHeight
            AppText {
                id: progressTitle
                anchors.left: parent.left
                anchors.right: percent.left
                anchors.rightMargin: 8
                english: viewModel.progressTitle
                textRole: "titleSmall"
                baseWeight: Font.Bold
                horizontalAlignment: Text.AlignLeft
            }
            AppText {
                id: percent
                objectName: "progressPercent"
                anchors.right: parent.right
                english: Math.round(viewModel.progress) + "%"
                textRole: "labelLarge"
            }
        }
        AppProgressIndicator {
            width: parent.width
            height: 6
            strokeWidth: 6
            value: viewModel.progress / 100
        }
        AppText {
            objectName: "progressStatus"
            width: parent.width
            english: viewModel.status
            textRole: "bodySmall"
            color: Theme.colors.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
    }

    SettingsRow {
        objectName: "checkRow"
        visible: !viewModel.downloading && !viewModel.systemTool
        enabled: !viewModel.checking
        iconName: "refresh"
        text: "Check for Updates"
        trailingMark: viewModel.checking ? "none" : "chevron"
        onClicked: viewModel.checkForUpdates()
        AppProgressIndicator {
            objectName: "checkSpinner"
            visible: viewModel.checking
            circular: true
            indeterminate: true
            strokeWidth: 2
            width: visible ? 20 : 0
            height: visible ? 20 : 0
        }
    }
    SettingsRow {
        objectName: "downloadRow"
        visible: !viewModel.downloading && !viewModel.systemTool && (viewModel.updateAvailable || !viewModel.installed)
        iconName: viewModel.updateAvailable ? "system_update" : "download"
        text: viewModel.downloadTitle
        subtitle: viewModel.downloadSubtitle
        onClicked: viewModel.downloadUpdate()
    }
    SettingsRow {
        objectName: "redownloadRow"
        visible: !viewModel.downloading && !viewModel.systemTool && viewModel.installed && !viewModel.updateAvailable
        iconName: "refresh"
        text: viewModel.redownloadTitle
        subtitle: viewModel.redownloadSubtitle
        onClicked: viewModel.downloadUpdate()
    }
}
