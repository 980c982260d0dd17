import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The subtitle tab: an introduction, then the original tracks and the others, each as a grid of
// cards (at most 520 wide, 74 high, 8 apart).
Flickable {
    id: list

    property SubtitleTrackListModel originals: null
    property SubtitleTrackListModel others: null
    // What the list shows at its top, scrolling with it.
    property Component introduction: null
    signal toggleRequested(string trackId, bool wanted)

    readonly property real _cardWidth: {
        const columns = Math.max(1, Math.ceil((width + 8) / (520 + 8)))
        return (width - (columns - 1) * 8) / columns
    }

    clip: true
    ScrollFollowsFocus.enabled: true
    contentWidth: width
    contentHeight: column.implicitHeight + 28
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        y: 12
        width: list.width
        spacing: 10

        Loader {
            sourceComponent: list.introduction
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppIcon {
                name: "subtitles"
                size: 20
                color: Theme.colors.onSurfaceVariant
            }
            AppText {
                english: "Select the subtitle tracks to download. Sidecars are kept separately; embedding can be enabled below."
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
            }
        }
        RowLayout {
            visible: list.originals && list.originals.rowCount() > 0
            spacing: 8
            Layout.topMargin: 6
            AppIcon { name: "verified"; size: 18; color: Theme.colors.primary }
            AppText { english: "Original / published tracks"; textRole: "titleSmall"; baseWeight: Font.Bold }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: list.originals
                SubtitleTrackCard {
                    required property var model
                    trackId: model.trackId
                    title: model.title
                    details: model.details
                    trackIconName: model.trackIconName
                    selected: model.selected
                    objectName: "trackCard_" + trackId
                    width: list._cardWidth
                    onToggleRequested: (wanted) => list.toggleRequested(trackId, wanted)
                }
            }
        }
        RowLayout {
            visible: list.others && list.others.rowCount() > 0
            spacing: 8
            Layout.topMargin: 6
            AppText {
                english: list.originals && list.originals.rowCount() > 0 ? "Automatic / translated tracks"
                                                                          : "Available subtitle tracks"
                textRole: "titleSmall"
                baseWeight: Font.Bold
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: list.others
                SubtitleTrackCard {
                    required property var model
                    trackId: model.trackId
                    title: model.title
                    details: model.details
                    trackIconName: model.trackIconName
                    selected: model.selected
                    objectName: "trackCard_" + trackId
                    width: list._cardWidth
                    onToggleRequested: (wanted) => list.toggleRequested(trackId, wanted)
                }
            }
        }
    }
}
