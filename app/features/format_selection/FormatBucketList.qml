import QtQuick
import QtQuick.Layouts
import Tavrane.App
import QtQuick.Templates as T

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The formats of one tab: a caption row, then one bucket card per resolution or bit rate.
ListView {
    id: list

    property string tabKind: ""
    property string caption: ""
    // What the list shows above its caption, scrolling with it.
    property Component introduction: null
    property FormatBucketListModel buckets: null
    signal toggleRequested(string formatId, bool wanted)

    clip: true
    ScrollFollowsFocus.enabled: true
    spacing: 10
    boundsBehavior: Flickable.StopAtBounds
    model: buckets
    topMargin: 12
    bottomMargin: 16
    // The introduction above the rows wraps once laid out.
    AppListStartKeeper { view: list }
    T.ScrollBar.vertical: T.ScrollBar {
        id: verticalBar
        width: 8
        contentItem: Rectangle {
            implicitWidth: 4
            radius: 2
            color: Theme.colors.outline
            opacity: verticalBar.active ? 0.9 : 0.4
        }
    }

    header: ColumnLayout {
        width: list.width - 12
        spacing: 0
        Loader {
            sourceComponent: list.introduction
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            AppIcon {
                name: list.buckets && list.buckets.audioGrouping ? "equalizer" : "hd"
                size: 18
                color: Theme.colors.onSurfaceVariant
            }
            AppText {
                english: list.caption
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                Layout.topMargin: 10
            }
        }
    }

    delegate: FormatBucketCard {
        required property int index
        required property var model
        bucketId: model.bucketId
        label: model.label
        description: model.description
        formatCount: model.formatCount
        selectedCount: model.selectedCount
        expanded: model.expanded
        rows: model.rows
        // Room for the scroll bar beside the cards.
        width: list.width - 12
        onExpandRequested: (open) => list.buckets.setExpanded(index, open)
        onToggleRequested: (formatId, wanted) => list.toggleRequested(formatId, wanted)
    }
}
