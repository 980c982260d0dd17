import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The recent links at /history: links inspected earlier, searched by title or link; tapping one
// reopens its saved formats on the home screen without inspecting it again.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    RecentLinksViewModel {
        id: viewModel
        recentLinks: Providers.recentLinks
        router: Providers.router
    }

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "History"
        color: page.color
        AppIconButton {
            iconName: "delete_sweep"
            text: "Clear recent links"
            onClicked: viewModel.clearAll()
        }
    }

    AppProgressIndicator {
        visible: viewModel.state === "loading"
        anchors.centerIn: parent
        circular: true
        indeterminate: true
        width: 48
        height: 48
    }
    AppButton {
        visible: viewModel.state === "error"
        anchors.centerIn: parent
        kind: "tonal"
        iconName: "refresh"
        text: "Retry"
        onClicked: viewModel.reload()
    }

    // A plain scrolling column rather than a list view: a list view hands the keyboard to its
    // first row whenever its rows come back, which took it from the search field while the user
    // typed. There are at most fifty links.
    Flickable {
        id: scroller
        ScrollFollowsFocus.enabled: true
        ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
        visible: viewModel.state === "data"
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 1200)
        clip: true
        contentWidth: width
        contentHeight: column.height

        Column {
            id: column
            width: scroller.width

            Item {
                width: parent.width
                height: search.height + 28
                AppTextField {
                    id: search
                    objectName: "recentLinksSearch"
                    x: 18
                    y: 10
                    width: parent.width - 36
                    label: "Search title or URL"
                    leftPadding: 52
                    onTextEdited: viewModel.query = text
                    AppIcon {
                        name: "search"
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }

            Column {
                id: cards
                width: parent.width
                spacing: 10

                Repeater {
                    id: links
                    objectName: "recentLinksList"
                    model: viewModel.shownLinks

                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    delegate: Rectangle {
                        id: linkCard
                        required property var modelData
                        readonly property bool stored: modelData.id !== undefined && modelData.id !== null
                        x: 18
                        width: cards.width - 36
                        height: 96
                        radius: 20
                        color: Theme.colors.surfaceContainerLow
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.onPressAction: reopen()

                        // Only a stored link can open again.
                        function reopen() {
                            if (stored)
                                viewModel.reopen(modelData.id)
                        }

                        MouseArea {
                            id: tap
                            anchors.fill: parent
                            enabled: linkCard.stored
                            hoverEnabled: true
                            onClicked: linkCard.reopen()
                            StateLayer {
                                anchors.fill: parent
                                hovered: tap.containsMouse
                                pressed: tap.pressed
                            }
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 14
                            Rectangle {
                                Layout.preferredWidth: 72
                                Layout.fillHeight: true
                                radius: 12
                                clip: true
                                color: Theme.colors.surfaceContainerHighest
                                CachedThumbnail {
                                    anchors.fill: parent
                                    scope: "recent"
                                    // A service is a plain C++ class handed on by pointer: no QML type describes it.
                                    thumbnails: Providers.thumbnails // qmllint disable type
                                    thumbnailFileWatch: Providers.thumbnailFileWatch
                                    sourceUrl: linkCard.modelData.url
                                    thumbnailUrl: linkCard.modelData.thumbnail
                                    fallback: Component {
                                        Item {
                                            AppIcon {
                                                anchors.centerIn: parent
                                                name: "movie"
                                                size: 28
                                                color: Theme.colors.onSurfaceVariant
                                            }
                                        }
                                    }
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 4
                                AppText {
                                    text: linkCard.modelData.title
                                    textRole: "titleMedium"
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                }
                                AppText {
                                    text: linkCard.modelData.url
                                    textRole: "bodySmall"
                                    color: Theme.colors.onSurfaceVariant
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    Layout.fillWidth: true
                                }
                            }
                            AppIconButton {
                                enabled: linkCard.stored
                                iconName: "delete"
                                text: "Delete"
                                onClicked: viewModel.remove(linkCard.modelData.id)
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            Item {
                width: parent.width
                height: (links.count === 0 ? 160 : 0) + FloatingNavigation.scrollClearance + 18
                AppText {
                    objectName: "recentLinksEmptyText"
                    visible: links.count === 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 60
                    english: viewModel.query !== "" ? "No recent link matches this search." : "No recent links yet."
                    textRole: "bodyLarge"
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
    }
}
