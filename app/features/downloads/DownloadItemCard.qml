import QtQuick
import QtQuick.Layouts
import Tavrane.App

// One download in the library. `card` holds every value it shows (the view model works them
// out); the card only draws them and tells the library what the user asked for.
Rectangle {
    id: root

    property var card: ({})
    readonly property bool compact: width < 520

    signal detailsRequested()
    // Selection mode: the wanted state; outside it, a long press asks for true.
    signal selectRequested(bool selected)
    signal primaryRequested(string action)
    // "open", "folder", "share", "copy" or "delete" from the more-actions menu.
    signal menuRequested(string action)

    // A tap on the card: in selection mode it changes the card's selection, else it opens the details.
    function activate() {
        card.selecting ? root.selectRequested(!card.selected) : root.detailsRequested()
    }

    // The status colour: the theme's colour of the role the view model names.
    readonly property color statusColor: Theme.colors[card.statusColorRole || "onSurfaceVariant"]
    // "Downloading · 43% · phase": the label and the phase, both English, in the interface language.
    readonly property string statusLine: qsTr(card.statusLabel || "") + (card.progressText ? " · " + card.progressText : "")
                                         + (card.phase ? " · " + qsTr(card.phase) : "")

    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: card.selected ? Qt.rgba(Theme.colors.secondaryContainer.r, Theme.colors.secondaryContainer.g,
                                   Theme.colors.secondaryContainer.b, 0.72)
                         : Theme.colors.surfaceContainerLow
    border.width: card.selected ? 2 : 0
    border.color: Theme.colors.primary
    Accessible.role: Accessible.Button
    Accessible.name: card.title || ""
    // The status line as the card shows it ("Ready", "Cancelled", ...).
    Accessible.description: statusLine
    Accessible.onPressAction: activate()

    MouseArea {
        anchors.fill: parent
        onClicked: root.activate()
        onPressAndHold: root.selectRequested(true)
        StateLayer {
            anchors.fill: parent
            hovered: parent.containsMouse
            pressed: parent.pressed
        }
        hoverEnabled: true
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            spacing: 14
            Layout.fillWidth: true

            Rectangle {
                id: thumbnailBox
                Layout.preferredWidth: root.compact ? 104 : 148
                Layout.preferredHeight: root.compact ? 128 : 140
                Layout.alignment: Qt.AlignTop
                radius: 14
                color: Theme.colors.secondaryContainer
                clip: true

                // A saved cover that exists is the picture, whole; one that cannot be decoded
                // gives the placeholder, not the cached thumbnail.
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                Image {
                    id: cover
                    objectName: "coverImage"
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: card.coverFile || ""
                    sourceSize.width: thumbnailBox.width * 2
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                Loader {
                    anchors.fill: parent
                    active: (card.coverFile || "") === "" && card.coverBroken !== true
                    sourceComponent: CachedThumbnail {
                        scope: "download"
                        // A service is a plain C++ class handed on by pointer: no QML type describes it.
                        thumbnails: Providers.thumbnails // qmllint disable type
                        thumbnailFileWatch: Providers.thumbnailFileWatch
                        sourceUrl: card.thumbnailKey || ""
                        thumbnailUrl: card.thumbnail || ""
                        fallback: placeholder
                    }
                }
                Loader {
                    objectName: "coverPlaceholder"
                    anchors.fill: parent
                    active: card.coverBroken === true || cover.status === Image.Error
                    sourceComponent: placeholder
                }
                Component {
                    id: placeholder
                    Rectangle {
                        color: Theme.colors.secondaryContainer
                        AppIcon {
                            anchors.centerIn: parent
                            name: card.isAudio ? "equalizer" : "movie"
                            size: 42
                            color: Theme.colors.onSecondaryContainer
                        }
                    }
                }
                Rectangle {
                    visible: card.hasCover === true
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    width: badgeRow.implicitWidth + 12
                    height: 22
                    radius: 11
                    color: Theme.colors.surfaceContainerHighest
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 4
                        AppIcon { name: "image"; size: 14; color: Theme.colors.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
                        AppText { english: "Cover"; textRole: "labelSmall"; color: Theme.colors.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                // qmllint enable unqualified
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    AppText {
                        text: card.title || ""
                        textRole: "titleMedium"
                        baseWeight: Font.DemiBold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                    }
                    // The box is made only in selection mode, and the menu when first opened: the
                    // library's first screen waits for every card it shows.
                    Loader {
                        active: card.selecting === true
                        visible: active
                        sourceComponent: AppCheckBox {
                            id: selectBox
                            checked: card.selected === true
                            Accessible.name: qsTr(card.selected ? "Deselect download" : "Select download")
                            onToggled: root.selectRequested(checked)
                            AppTooltip { text: card.selected ? "Deselect download" : "Select download"; visible: selectBox.hovered }
                        }
                    }
                    AppIconButton {
                        id: moreButton
                        visible: card.selecting !== true
                        iconName: "more_vert"
                        text: "More actions"
                        // The button stands at the card's trailing edge: the menu opens below it
                        // towards the card, its trailing edge on the button's, however wide it grows.
                        onClicked: {
                            const menu = moreMenu.made()
                            menu.x = Qt.binding(() => Localization.isRtl ? 0 : moreButton.width - menu.width)
                            menu.y = moreButton.height
                            menu.open()
                        }
                        OnFirstUse {
                            id: moreMenu
                            container: moreButton
                            AppMenu {
                                AppMenuItem { text: "View details"; iconName: "info"; onTriggered: root.detailsRequested() }
                                AppMenuItem { text: "Open file"; iconName: "play_arrow"; visible: card.mainFileExists === true; height: visible ? implicitHeight : 0; onTriggered: root.menuRequested("open") }
                                AppMenuItem { text: "Open folder"; iconName: "folder_open"; visible: card.hasFilePath === true; height: visible ? implicitHeight : 0; onTriggered: root.menuRequested("folder") }
                                AppMenuItem { text: "Share file"; iconName: "share"; visible: card.mainFileExists === true; height: visible ? implicitHeight : 0; onTriggered: root.menuRequested("share") }
                                AppMenuItem { text: "Copy source link"; iconName: "link"; onTriggered: root.menuRequested("copy") }
                                AppMenuSeparator {}
                                AppMenuItem { text: "Remove…"; iconName: "delete"; onTriggered: root.menuRequested("delete") }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }

                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                // The status line and the facts wrap between their parts: a narrow card shows the
                // phase and every fact on a further line instead of cutting them short.
                RowLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    AppIcon {
                        name: card.statusIconName || "schedule"
                        filled: true
                        size: 18
                        color: root.statusColor
                        // Beside the first line, however many the status takes.
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: Math.max(0, (statusLineMetrics.height - size) / 2)
                    }
                    AppText {
                        id: statusText
                        text: root.statusLine
                        textRole: "labelLarge"
                        color: root.statusColor
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        Layout.fillWidth: true
                        FontMetrics {
                            id: statusLineMetrics
                            font: statusText.font
                        }
                    }
                }
                AppText {
                    english: card.metadata || ""
                    textRole: "bodyMedium"
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Flow {
                    visible: card.subtitleCount > 0 || card.hasCover === true
                    spacing: 6
                    Layout.fillWidth: true
                    Repeater {
                        model: (card.subtitleCount > 0 ? [card.subtitleText] : []).concat(card.hasCover ? ["Cover saved"] : [])
                        Rectangle {
                            required property string modelData
                            width: label.implicitWidth + 16
                            height: 24
                            radius: 8
                            color: Theme.colors.tertiaryContainer
                            AppText {
                                id: label
                                anchors.centerIn: parent
                                english: parent.modelData
                                textRole: "labelSmall"
                                color: Theme.colors.onTertiaryContainer
                            }
                        }
                    }
                }
                AppText {
                    visible: (card.errorText || "") !== ""
                    english: card.errorText || ""
                    textRole: "bodySmall"
                    color: Theme.colors.error
                    wrapMode: Text.Wrap
                    maximumLineCount: root.compact ? 2 : 1
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                // qmllint enable unqualified
            }
        }

        // Made only for a running download, the only one that shows it.
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        Loader {
            active: card.running === true
            visible: active
            Layout.fillWidth: true
            Layout.preferredHeight: 3
            sourceComponent: AppProgressIndicator {
                indeterminate: card.indeterminate === true
                value: card.progress || 0
                strokeWidth: 3
            }
        }
        // qmllint enable unqualified

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            AppIcon { name: "schedule"; size: 16; color: Theme.colors.onSurfaceVariant }
            // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
            // reads of this document's ids are meant.
            // qmllint disable unqualified
            AppText {
                objectName: "createdText"
                // English ("Mar 3 · 09:15"); the translation writes the month in the language.
                english: card.createdText || ""
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
            AppButton {
                readonly property string primary: card.primaryAction || "details"
                kind: primary === "retry" || primary === "open" ? "tonal" : "text"
                text: primary === "select" ? (card.selected ? "Selected" : "Select")
                    : primary === "cancel" ? "Cancel"
                    : primary === "retry" ? "Retry"
                    : primary === "open" ? "Open" : "Details"
                iconName: primary === "select" ? (card.selected ? "check_circle" : "radio_button_unchecked")
                    : primary === "cancel" ? "stop"
                    : primary === "retry" ? "refresh"
                    : primary === "open" ? "play_arrow" : "info"
                onClicked: root.primaryRequested(primary)
            }
            // qmllint enable unqualified
        }
    }
}
