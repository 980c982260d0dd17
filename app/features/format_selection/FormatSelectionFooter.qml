import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The format chooser's footer: the merge switch, the cover, subtitle and embedding options, the
// number of final files and the button that hands the choice back. Narrower than 900 it
// stacks into three rows; narrower than 600 it leaves the list more room: the merge switch
// drops its hint and the options show their icons only (their labels as tooltips).
Rectangle {
    id: footer

    property FormatSelectionViewModel viewModel: null
    // An empty choice stands in until the page hands over its own.
    readonly property FormatSelectionViewModel _vm: viewModel ? viewModel : emptyChoice
    FormatSelectionViewModel {
        id: emptyChoice
    }
    signal subtitlesRequested()
    signal downloadRequested()

    readonly property bool _narrow: width < 900
    readonly property bool _compact: width < 600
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
                enabled: footer._vm.mergeAvailable
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: footer._vm.setSmartMerge(!footer._vm.smartMerge)
                RowLayout {
                    id: mergeLabel
                    anchors.fill: parent
                    spacing: 10
                    AppIcon {
                        name: "auto_fix_high"
                        size: 22
                        color: footer._vm.mergeAvailable ? Theme.colors.primary : Theme.colors.onSurfaceVariant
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
                            visible: !footer._compact
                            english: footer._vm.mergeAvailable ? "All selected audio tracks in every selected video"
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
                enabled: footer._vm.mergeAvailable
                checked: footer._vm.smartMerge
                Accessible.name: qsTr("Merge audio with video")
                onClicked: {
                    checked = Qt.binding(() => footer._vm.smartMerge)
                    footer._vm.setSmartMerge(!footer._vm.smartMerge)
                }
            }
        }

        Flow {
            spacing: 8
            Layout.fillWidth: true
            FormatOptionButton {
                objectName: "coverButton"
                text: footer._vm.downloadCover ? "Cover · On" : "Download cover"
                iconName: "image"
                highlighted: footer._vm.downloadCover
                iconOnly: footer._compact
                onClicked: footer._vm.toggleDownloadCover()
            }
            FormatOptionButton {
                objectName: "subtitlesButton"
                visible: footer._vm.subtitleTrackCount > 0
                text: footer._vm.subtitlesButtonLabel
                iconName: "closed_caption"
                highlighted: footer._vm.chosenTrackCount > 0
                iconOnly: footer._compact
                onClicked: footer.subtitlesRequested()
            }
            FormatOptionButton {
                objectName: "embedButton"
                visible: footer._vm.embedAvailable
                text: footer._vm.embedSubtitles ? "Embed subtitles · On" : "Embed subtitles"
                iconName: "subtitles"
                highlighted: footer._vm.embedSubtitles
                iconOnly: footer._compact
                onClicked: footer._vm.toggleEmbedSubtitles()
            }
            AppText {
                visible: footer._narrow
                height: 52
                verticalAlignment: Text.AlignVCenter
                english: footer._vm.statusText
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
                english: footer._vm.statusText
                textRole: "labelLarge"
                color: Theme.colors.onSurfaceVariant
            }
            AppButton {
                objectName: "addOutputsButton"
                text: footer._vm.downloadLabel
                iconName: "download"
                enabled: footer._vm.outputCount > 0
                Layout.fillWidth: footer._narrow
                Layout.minimumWidth: 170
                onClicked: footer.downloadRequested()
            }
        }
    }
}
