import QtQuick
import Tavrane.App

// The log viewer: the application log, newest first, with a search over message, error and
// stack trace, a level filter, copying of what is visible, clearing and reloading. It reads the
// log when opened and on "Refresh"; it does not follow the log while open.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    LogsViewerViewModel {
        id: viewModel
        objectName: "logsViewModel"
        logLevel: Providers.logLevel
        onNotice: (message, title, kind) => AppNotificationCenter.show(page, message, title, kind)
        onLoaded: {
            page.entrance = !Theme.animationsOff
            entranceEnd.restart()
        }
    }

    LogLevelStyle { id: levelStyles }

    // Cards made within a moment of a load play their entrance; cards scrolled in later do not.
    property bool entrance: false
    Timer {
        id: entranceEnd
        interval: 400
        onTriggered: page.entrance = false
    }

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: page.color
        title: "Application logs"
        showBackButton: true
        onBackRequested: Providers.router.pop()

        AppIconButton {
            objectName: "copyLogsButton"
            iconName: "content_copy"
            text: "Copy visible events"
            enabled: viewModel.visibleCount > 0
            onClicked: viewModel.copyVisible()
        }
        AppIconButton {
            objectName: "clearLogsButton"
            iconName: "cleaning_services"
            text: "Clear logs"
            onClicked: clearDialog.open()
        }
        AppIconButton {
            objectName: "refreshLogsButton"
            iconName: "refresh"
            text: "Refresh"
            onClicked: viewModel.reload()
        }
    }

    Rectangle {
        id: header
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: headerColumn.implicitHeight + 24
        color: Theme.colors.surfaceContainerLow
        // Fades in when the page opens, unless animations are off.
        Component.onCompleted: if (!Theme.animationsOff) fadeIn.start()
        NumberAnimation { id: fadeIn; target: header; property: "opacity"; from: 0; to: 1; duration: 220 }

        Column {
            id: headerColumn
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10

            Item {
                width: parent.width
                height: searchField.implicitHeight
                AppTextField {
                    id: searchField
                    objectName: "logSearchField"
                    width: parent.width
                    leftPadding: 52
                    rightPadding: viewModel.query !== "" ? 52 : 20
                    placeholderText: qsTr("Search message, error, or stack trace…")
                    Accessible.name: placeholderText
                    onTextChanged: viewModel.query = text
                }
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                }
                AppIconButton {
                    objectName: "clearSearchButton"
                    visible: viewModel.query !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    text: "Clear"
                    onClicked: searchField.clear()
                }
            }
            AppChipStrip {
                width: parent.width
                height: implicitHeight
                Repeater {
                    model: ["All", "Trace", "Debug", "Info", "Warning", "Error", "Fatal"]
                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    delegate: AppChip {
                        id: chip
                        required property int index
                        required property string modelData
                        readonly property int level: index - 1
                        readonly property bool selectedChip: viewModel.levelFilter === level
                        objectName: "levelChip-" + modelData
                        text: modelData
                        iconName: level < 0 ? "all_inclusive" : levelStyles.iconOf(level)
                        checked: selectedChip
                        // A level chip draws its icon, and its check mark once chosen, in
                        // the level's colour.
                        Binding on iconColor {
                            when: chip.level >= 0
                            value: levelStyles.colorOf(chip.level)
                        }
                        onClicked: {
                            viewModel.levelFilter = level
                            checked = Qt.binding(() => chip.selectedChip)
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: chip.level >= 0 && chip.selectedChip
                                   ? Qt.rgba(levelStyles.colorOf(chip.level).r, levelStyles.colorOf(chip.level).g, levelStyles.colorOf(chip.level).b, 0.18)
                                   : chip.selectedChip ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHigh
                            StateLayer {
                                hovered: chip.hovered
                                pressed: chip.pressed
                            }
                            FocusRing {
                                shown: chip.visualFocus
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }
            // The summary wraps between its words on a narrow page, the icon beside its first line.
            Row {
                spacing: 8
                width: parent.width
                AppIcon {
                    name: "tune"
                    size: 16
                    y: Math.max(0, (summaryLine.height - height) / 2)
                }
                AppText {
                    id: summary
                    objectName: "logSummary"
                    width: parent.width - 24
                    english: viewModel.summary
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    FontMetrics {
                        id: summaryLine
                        font: summary.font
                    }
                }
            }
        }
    }

    Item {
        id: bodyArea
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        AppProgressIndicator {
            circular: true
            indeterminate: true
            width: 48
            height: 48
            visible: viewModel.loading
            anchors.centerIn: parent
        }
        ListView {
            id: list
            objectName: "logList"
            ScrollFollowsFocus.enabled: true
            ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
            visible: !viewModel.loading && viewModel.visibleCount > 0
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            topMargin: 16
            bottomMargin: 16 + FloatingNavigation.scrollClearance
            clip: true
            model: viewModel.entries
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: false
            // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
            // reads of this document's ids are meant.
            // qmllint disable unqualified
            delegate: LogEventCard {
                required property int index
                required message
                required level
                required time
                required details
                entryIndex: index
                levelStyle: levelStyles
                playEntrance: page.entrance
            }
            // qmllint enable unqualified
        }
        Column {
            objectName: "emptyLogs"
            visible: !viewModel.loading && viewModel.visibleCount === 0
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 12
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search"
                size: 56
            }
            AppText {
                width: parent.width
                english: viewModel.totalCount > 0 ? "No matching log events" : "No logs recorded yet"
                textRole: "titleMedium"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }

    ClearLogsDialog {
        id: clearDialog
        onConfirmed: viewModel.clear()
    }
}
