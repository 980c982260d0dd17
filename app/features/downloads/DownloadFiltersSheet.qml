import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// "Filter downloads": working copies of the three filters; only "Show results" hands them back.
AppBottomSheet {
    id: sheet

    property int date: 0
    property int media: 0
    property int artifact: 0

    signal applied(int date, int media, int artifact)

    isScrollControlled: true

    component Choices: ColumnLayout {
        id: group
        property string heading: ""
        property var labels: []
        property int chosen: 0
        signal chose(int index)
        spacing: 8
        Layout.fillWidth: true
        AppText {
            english: group.heading
            textRole: "titleSmall"
            horizontalAlignment: Text.AlignLeft
        }
        Flow {
            spacing: 8
            Layout.fillWidth: true
            Repeater {
                model: group.labels
                AppChip {
                    required property string modelData
                    required property int index
                    text: modelData
                    checked: group.chosen === index
                    onClicked: { group.chose(index); checked = Qt.binding(() => group.chosen === index) }
                }
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 18
        AppText {
            english: "Filter downloads"
            textRole: "titleLarge"
            horizontalAlignment: Text.AlignLeft
        }
        Choices {
            heading: "Added"
            labels: ["Any time", "Today", "Last 7 days", "Last 30 days"]
            chosen: sheet.date
            onChose: (index) => sheet.date = index
        }
        Choices {
            heading: "Media"
            labels: ["Any media", "Video", "Audio"]
            chosen: sheet.media
            onChose: (index) => sheet.media = index
        }
        Choices {
            heading: "Files and extras"
            labels: ["Any files", "Has cover", "Has subtitles", "Missing main file"]
            chosen: sheet.artifact
            onChose: (index) => sheet.artifact = index
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            AppButton {
                kind: "outlined"
                text: "Reset"
                onClicked: { sheet.date = 0; sheet.media = 0; sheet.artifact = 0 }
            }
            Item { Layout.fillWidth: true }
            AppButton {
                kind: "filled"
                text: "Show results"
                onClicked: { sheet.applied(sheet.date, sheet.media, sheet.artifact); sheet.close() }
            }
        }
    }
}
