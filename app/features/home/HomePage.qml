import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// The home screen at /home: the link field with its check, "Paste" and "Inspect formats", the
// quick presets and the queue summary. The view model leads the inspection; this page turns the
// requests of its YouTube questions and inspection into dialogs and banners. "?recent=<id>" reopens a remembered link.
Rectangle {
    id: page

    objectName: "homePage"
    color: Theme.scaffoldBackground

    readonly property bool _wide: content.width >= 820

    HomeViewModel {
        id: viewModel
        objectName: "homeViewModel"
        ytDlpSettings: Providers.ytDlpSettings
        downloads: Providers.downloads
        downloadList: Providers.downloadList
        youTubeAuthIssue: Providers.youTubeAuthIssue
        ytDlpOptionGap: Providers.ytDlpOptionGap
        recentLinks: Providers.recentLinks
        router: Providers.router
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        preferences: Providers.preferences // qmllint disable type
        downloadFolders: Providers.downloadFolders // qmllint disable type
        mediaProbe: Providers.mediaProbe // qmllint disable type
        // Qt 6.4's qmllint takes the keys of a map property for properties of the map type.
        recentParameter: Providers.router.queryParameters.recent || "" // qmllint disable type
    }

    // A link is what the user comes here with: the field takes the keyboard when the page opens.
    // Once the page stands in its window: focus given before that does not reach the window.
    // Qt 6.4's qmllint does not know Qt.callLater as a method.
    Component.onCompleted: Qt.callLater(() => linkField.input.forceActiveFocus()) // qmllint disable type

    // Coming back to Home, once the page above it (the format chooser, the yt-dlp settings) has
    // closed, gives the keyboard back to the link field too: the closed page took it along.
    Connections {
        target: Providers.router
        function onPushedLocationsChanged() {
            const router = Providers.router
            if (router.showsShell && router.pushedLocations.length === 0 && page.T.StackView.status === T.StackView.Active)
                linkField.input.forceActiveFocus()
        }
    }

    Connections {
        target: viewModel
        function onLinkReplaced(text) { linkField.replaceText(text) }
        function onLinkFocusRequested() { linkField.input.forceActiveFocus() }
        function onNotice(message, title, kind) { AppNotificationCenter.show(page, message, title, kind) }
    }

    Connections {
        target: viewModel.youTubeQuestions
        function onGentleHintRequested() {
            AppNotificationCenter.show(page, "Gentle YouTube is recommended to reduce temporary rate limits.", "Tavrane",
                AppNotificationKind.AppNotificationKind.info, "Use Gentle",
                function() { viewModel.youTubeQuestions.useGentlePreset() }, true)
        }
        function onMethodRequested() { methodDialog.made().ask() }
        function onPresetRequested(currentPreset) { presetDialog.made().ask(currentPreset) }
    }

    // The large top bar stays in place while the page scrolls.
    RowLayout {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 24
        anchors.rightMargin: 12
        height: 72
        AppText {
            english: "New download"
            textRole: "headlineSmall"
            baseWeight: Font.Bold
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
        }
        AppIconButton {
            objectName: "historyButton"
            iconName: "history"
            text: "History"
            onClicked: Providers.router.go("/history")
        }
    }

    // The page ends above the floating navigation bar instead of running under it: the link
    // panel's buttons and the quick presets come to rest right where the bar floats on a narrow
    // window, and the bar would cover them.
    Flickable {
        id: scroller
        objectName: "homeScroller"
        ScrollFollowsFocus.enabled: true
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: FloatingNavigation.scrollClearance
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 8 + 1
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: T.ScrollBar {
            id: verticalBar
            visible: scroller.contentHeight > scroller.height + 1
            width: 8
            contentItem: Rectangle {
                implicitWidth: 4
                radius: 2
                color: Theme.colors.outline
                opacity: verticalBar.active ? 0.9 : 0.4
            }
        }

        ColumnLayout {
            id: content
            width: Math.min(1320, scroller.width - 32)
            x: (scroller.width - width) / 2
            spacing: 16

            // The download workspace: introduction and link panel, side by side when wide.
            AppCard {
                id: workspace
                objectName: "downloadWorkspace"
                Layout.fillWidth: true
                padding: 0
                implicitHeight: panels.implicitHeight

                GridLayout {
                    id: panels
                    width: parent.width
                    columns: page._wide ? 2 : 1
                    columnSpacing: 0
                    rowSpacing: 0

                    Rectangle {
                        objectName: "introPanel"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: page._wide ? panels.width / 2 : panels.width
                        implicitHeight: intro.implicitHeight + 48
                        radius: 24
                        color: Qt.rgba(Theme.colors.primaryContainer.r, Theme.colors.primaryContainer.g,
                                       Theme.colors.primaryContainer.b, 0.5)
                        ColumnLayout {
                            id: intro
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 24
                            spacing: 14
                            Rectangle {
                                implicitWidth: 52
                                implicitHeight: 52
                                radius: 16
                                color: Theme.colors.primary
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: "download"
                                    size: 28
                                    color: Theme.colors.onPrimary
                                }
                            }
                            AppText {
                                english: "Paste. Pick. Download."
                                textRole: "headlineSmall"
                                baseWeight: Font.ExtraBold
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                            }
                            AppText {
                                english: "YouTube, YouTube Music, SoundCloud, Bandcamp, Audiomack, Audius, Mixcloud, podcasts, and other yt-dlp sites work directly. Spotify uses a transparent smart match."
                                color: Theme.colors.onSurfaceVariant
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                            }
                            AppNumberedStep { number: 1; english: "Paste a supported link"; Layout.fillWidth: true }
                            AppNumberedStep { number: 2; english: "Choose one or more formats"; Layout.fillWidth: true }
                            AppNumberedStep { number: 3; english: "Track everything in History"; Layout.fillWidth: true }
                        }
                    }

                    Item {
                        objectName: "linkPanel"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: page._wide ? panels.width / 2 : panels.width
                        implicitHeight: linkColumn.implicitHeight + 48
                        ColumnLayout {
                            id: linkColumn
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 24
                            spacing: 12
                            AppText {
                                english: "Media link"
                                textRole: "titleMedium"
                                baseWeight: Font.Bold
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                            }
                            AppText {
                                english: "Long links wrap across multiple lines so the full address remains visible. Spotify albums and playlists are expanded into individual queued tracks."
                                textRole: "bodySmall"
                                color: Theme.colors.onSurfaceVariant
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignLeft
                                Layout.fillWidth: true
                            }
                            HomeLinkField {
                                id: linkField
                                objectName: "linkField"
                                Layout.fillWidth: true
                                onEdited: (text) => viewModel.linkText = text
                                onCleared: viewModel.clearLink()
                                onSubmitted: viewModel.inspect()
                            }
                            RowLayout {
                                spacing: 8
                                Layout.fillWidth: true
                                AppIcon {
                                    name: viewModel.linkStatus === HomeViewModel.LinkStatus.ready ? "check"
                                        : viewModel.linkStatus === HomeViewModel.LinkStatus.invalid ? "error_outline" : "info"
                                    size: 18
                                    color: viewModel.linkStatus === HomeViewModel.LinkStatus.ready ? Theme.colors.primary
                                        : viewModel.linkStatus === HomeViewModel.LinkStatus.invalid ? Theme.colors.error
                                        : Theme.colors.onSurfaceVariant
                                }
                                AppText {
                                    objectName: "linkStatusText"
                                    english: viewModel.linkStatus === HomeViewModel.LinkStatus.ready ? "Link is ready to inspect."
                                        : viewModel.linkStatus === HomeViewModel.LinkStatus.invalid ? "Paste a complete web address."
                                        : "HTTP and HTTPS links supported by yt-dlp are accepted."
                                    textRole: "bodySmall"
                                    color: viewModel.linkStatus === HomeViewModel.LinkStatus.invalid ? Theme.colors.error
                                        : Theme.colors.onSurfaceVariant
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                }
                            }
                            AppFittingRow {
                                id: linkActions
                                objectName: "linkActions"
                                rowSpacing: 12
                                Layout.fillWidth: true
                                AppButton {
                                    id: pasteButton
                                    objectName: "pasteButton"
                                    kind: "outlined"
                                    text: "Paste"
                                    iconName: "content_paste"
                                    Layout.fillWidth: !linkActions.sideBySide
                                    onClicked: viewModel.paste()
                                }
                                AppButton {
                                    id: inspectButton
                                    objectName: "inspectButton"
                                    text: "Inspect formats"
                                    iconName: "search"
                                    enabled: viewModel.isLinkValid
                                    Layout.fillWidth: true
                                    onClicked: viewModel.inspect()
                                }
                            }
                        }
                    }
                }
            }

            QuickPresetSelector {
                objectName: "quickPresetSelector"
                settings: Providers.ytDlpSettings
                showDetailsLink: true
                Layout.fillWidth: true
                onDetailsRequested: Providers.router.push("/ytdlp-settings")
            }

            // The queue summary.
            AppCard {
                objectName: "queueSummaryCard"
                Layout.fillWidth: true
                padding: 12
                leftPadding: 20
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                AppFittingRow {
                    width: parent.width
                    columnSpacing: 14
                    AppIcon {
                        name: "downloading"
                        size: 24
                        color: Theme.colors.primary
                    }
                    AppText {
                        objectName: "queueSummaryText"
                        english: viewModel.queueSummary
                        textRole: "titleSmall"
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                    AppButton {
                        objectName: "viewDownloadsButton"
                        kind: "text"
                        text: "View downloads"
                        iconName: Localization.isRtl ? "arrow_back" : "arrow_forward"
                        onClicked: Providers.router.go("/downloads")
                    }
                }
            }
        }
    }

    // The dialogs are made when first asked for: the first screen does not wait for them.
    OnFirstUse {
        id: methodDialog
        container: page
        YouTubeMethodDialog {
            onAnswered: (choice) => viewModel.youTubeQuestions.answerMethod(choice)
        }
    }

    OnFirstUse {
        id: presetDialog
        container: page
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        YouTubePresetSuggestionDialog {
            onAnswered: (presetId) => viewModel.youTubeQuestions.answerPreset(presetId)
            onCancelled: viewModel.youTubeQuestions.cancelPreset()
        }
        // qmllint enable unqualified
    }

    OnFirstUse {
        id: progressDialog
        container: page
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        InspectionProgressDialog {
            status: viewModel.inspection.status
            visible: viewModel.inspection.dialogShown
            onCancelRequested: viewModel.inspection.cancel()
        }
        // qmllint enable unqualified
    }
    Connections {
        target: viewModel.inspection
        function onChanged() {
            if (viewModel.inspection.dialogShown)
                progressDialog.made()
        }
    }
}
