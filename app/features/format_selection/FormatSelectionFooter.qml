import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The format chooser's footer: the merge switch, the cover, subtitle and embedding options, the
// number of final files and the button that hands the choice back. Narrower than 900 it
// stacks into three rows.
Rectangle {
    id: footer

    property FormatSelectionViewModel viewModel: null
    signal subtitlesRequested()
    signal downloadRequested()

    readonly property bool _narrow: width < 900
    implicitHeight: grid.implicitHeight + 24
    color: Theme.colors.surfaceContainer

    GridLayout {
        id: grid
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        columns: footer._narrow ? 1 : 3
        rowSpacing: 10
        columnSpacing: 16

        RowLayout {
            spacing: 12
            Layout.fillWidth: footer._narrow
            MouseArea {
                implicitWidth: mergeLabel.implicitWidth
                implicitHeight: mergeLabel.implicitHeight
                Layout.fillWidth: footer._narrow
                enabled: footer.viewModel.mergeAvailable
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: footer.viewModel.setSmartMerge(!footer.viewModel.smartMerge)
                RowLayout {
                    id: mergeLabel
                    anchors.fill: parent
                    spacing: 10
                    AppIcon {
                        name: "auto_fix_high"
                        size: 22
                        color: footer.viewModel.mergeAvailable ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    }
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true
                        AppText {
                            english: "Merge audio with video"
                            textRole: "titleSmall"
                            baseWeight: Font.Bold
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                        }
                        AppText {
                            objectName: "mergeHint"
                            english: footer.viewModel.mergeAvailable ? "All selected audio tracks in every selected video"
                                                                     : "Select separate video and audio streams"
                            textRole: "bodySmall"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            Layout.fillWidth: true
                        }
                    }
                }
            }
            AppSwitch {
                objectName: "mergeSwitch"
                enabled: footer.viewModel.mergeAvailable
                checked: footer.viewModel.smartMerge
                Accessible.name: qsTr("Merge audio with video")
                onClicked: {
                    checked = Qt.binding(() => footer.viewModel.smartMerge)
                    footer.viewModel.setSmartMerge(!footer.viewModel.smartMerge)
                }
            }
        }

        Flow {
            spacing: 8
            Layout.fillWidth: true
            FormatOptionButton {
                objectName: "coverButton"
                text: footer.viewModel.downloadCover ? "Cover · On" : "Download cover"
                iconName: "image"
                highlighted: footer.viewModel.downloadCover
                onClicked: footer.viewModel.toggleDownloadCover()
            }
            FormatOptionButton {
                objectName: "subtitlesButton"
                visible: footer.viewModel.subtitleTrackCount > 0
                text: footer.viewModel.subtitlesButtonLabel
                iconName: "closed_caption"
                highlighted: footer.viewModel.chosenTrackCount > 0
                onClicked: footer.subtitlesRequested()
            }
            FormatOptionButton {
                objectName: "embedButton"
                visible: footer.viewModel.embedAvailable
                text: footer.viewModel.embedSubtitles ? "Embed subtitles · On" : "Embed subtitles"
                iconName: "subtitles"
                highlighted: footer.viewModel.embedSubtitles
                onClicked: footer.viewModel.toggleEmbedSubtitles()
            }
            AppText {
                visible: footer._narrow
                height: 52
                verticalAlignment: Text.AlignVCenter
                english: footer.viewModel.statusText
                textRole: "labelLarge"
                color: Theme.colors.onSurfaceVariant
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: footer._narrow
            AppText {
                objectName: "outputStatus"
                visible: !footer._narrow
                english: footer.viewModel.statusText
                textRole: "labelLarge"
                color: Theme.colors.onSurfaceVariant
            }
            AppButton {
                objectName: "addOutputsButton"
                text: footer.viewModel.downloadLabel
                iconName: "download"
                enabled: footer.viewModel.outputCount > 0
                Layout.fillWidth: footer._narrow
                Layout.minimumWidth: 170
                onClicked: footer.downloadRequested()
            }
        }
    }
}
