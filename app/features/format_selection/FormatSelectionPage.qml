import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// The format chooser, opened above everything by the link inspection with a
// FormatSelectionRequest as `request`. Back closes it without a result; the footer's button
// closes it with the chosen FormatSelectionResult.
Rectangle {
    id: page

    property var request
    objectName: "formatSelectionPage"
    color: Theme.scaffoldBackground

    FormatSelectionViewModel {
        id: viewModel
        objectName: "formatSelectionViewModel"
        request: page.request
    }

    Connections {
        target: viewModel
        function onUsedFormatConfirmationRequested() { usedDialog.ask() }
    }

    AppBackKeys {
        enabled: page.visible
        onActivated: Providers.router.pop()
    }

    // The chooser has the keyboard once it has come in. The navigator gives it the keyboard as it
    // comes, but the link inspection's dialog, fading out meanwhile, hands it back to the link
    // field beneath when it closes.
    T.StackView.onActivated: {
        for (let item = Window.activeFocusItem; item; item = item.parent) {
            if (item === page)
                return
        }
        page.forceActiveFocus()
    }

    function _tabIndex(kind) {
        for (let i = 0; i < viewModel.tabs.length; ++i) {
            if (viewModel.tabs[i].kind === kind)
                return i
        }
        return -1
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Top bar with the tabs under it.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 16
            Layout.topMargin: 8
            spacing: 8
            AppIconButton {
                objectName: "formatBackButton"
                iconName: Localization.isRtl ? "arrow_forward" : "arrow_back"
                text: "Back"
                onClicked: Providers.router.pop()
            }
            AppText {
                english: "Choose formats"
                textRole: "titleLarge"
                baseWeight: Font.DemiBold
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
        }
        AppTabBar {
            id: tabs
            objectName: "formatTabs"
            Layout.fillWidth: page.width >= 720
            Layout.maximumWidth: page.width - 24
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            // Qt 6.4's qmllint does not know JavaScript's array methods on a list.
            labels: viewModel.tabs.map(tab => tab.label) // qmllint disable type
            currentIndex: viewModel.initialTabIndex
            onActivated: (index) => currentIndex = index
        }

        // Each tab scrolls the chooser's introduction away with its list: on a small window the
        // formats keep the room.
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 1400
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            currentIndex: tabs.currentIndex

            Repeater {
                model: viewModel.tabs
                Loader {
                    required property var modelData
                    sourceComponent: modelData.kind === "ready" ? readyTab
                        : modelData.kind === "video" ? videoTab
                        : modelData.kind === "audio" ? audioTab
                        : modelData.kind === "subtitles" ? subtitlesTab : emptyTab
                }
            }
        }

        FormatSelectionFooter {
            objectName: "formatFooter"
            Layout.fillWidth: true
            viewModel: viewModel
            onSubtitlesRequested: tabs.currentIndex = page._tabIndex("subtitles")
            onDownloadRequested: Providers.router.closePage(viewModel.resultValue())
        }
    }

    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
    // reads of this document's ids are meant.
    // qmllint disable unqualified

    // The title, what the chooser does and where the formats come from, at the top of every tab.
    Component {
        id: chooserIntroduction
        ColumnLayout {
            spacing: 6
            AppText {
                objectName: "formatTitle"
                text: viewModel.title
                textRole: "titleMedium"
                baseWeight: Font.Bold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            AppText {
                english: "Select one or more streams. Every selected video receives all selected audio tracks when merge is enabled."
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            Rectangle {
                visible: viewModel.sourceNotice !== ""
                Layout.fillWidth: true
                Layout.topMargin: 6
                implicitHeight: noticeRow.implicitHeight + 20
                radius: 14
                color: Theme.colors.secondaryContainer
                RowLayout {
                    id: noticeRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 12
                    spacing: 10
                    AppIcon { name: "search"; size: 20; color: Theme.colors.onSecondaryContainer }
                    AppText {
                        english: viewModel.sourceNotice
                        color: Theme.colors.onSecondaryContainer
                        textRole: "bodySmall"
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }

    Component {
        id: readyTab
        FormatBucketList {
            objectName: "readyList"
            introduction: chooserIntroduction
            tabKind: "ready"
            caption: "Grouped by resolution • each row is a codec"
            buckets: viewModel.readyBuckets
            onToggleRequested: (formatId, wanted) => viewModel.toggle("ready", formatId, wanted)
        }
    }
    Component {
        id: videoTab
        FormatBucketList {
            objectName: "videoList"
            introduction: chooserIntroduction
            tabKind: "video"
            caption: "Choose a resolution, then compare its codecs"
            buckets: viewModel.videoBuckets
            onToggleRequested: (formatId, wanted) => viewModel.toggle("video", formatId, wanted)
        }
    }
    Component {
        id: audioTab
        FormatBucketList {
            objectName: "audioList"
            introduction: chooserIntroduction
            tabKind: "audio"
            caption: "Grouped by bitrate • each row is an audio codec"
            buckets: viewModel.audioBuckets
            onToggleRequested: (formatId, wanted) => viewModel.toggle("audio", formatId, wanted)
        }
    }
    Component {
        id: subtitlesTab
        SubtitleTrackList {
            objectName: "subtitleList"
            introduction: chooserIntroduction
            originals: viewModel.originalTracks
            others: viewModel.otherTracks
            onToggleRequested: (trackId, wanted) => viewModel.setSubtitleSelected(trackId, wanted)
        }
    }
    Component {
        id: emptyTab
        ColumnLayout {
            spacing: 0
            Loader {
                sourceComponent: chooserIntroduction
                Layout.fillWidth: true
            }
            AppText {
                english: "No downloadable formats were found."
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    // qmllint enable unqualified

    UsedFormatDialog {
        id: usedDialog
        onAnswered: (downloadAnotherCopy) => viewModel.answerUsedFormat(downloadAnotherCopy)
    }
}
