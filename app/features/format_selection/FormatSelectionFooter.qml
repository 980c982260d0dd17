import QtQuick
import QtQuick.Layouts
import Tavrane.App

// The format chooser's footer: the merge switch, the cover, subtitle and embedding options, the
// number of final files and the button that hands the choice back. Narrower than 900 it
// stacks into three rows. At every width each label shows whole: the merge switch's texts wrap
// and the options flow onto further lines where one line cannot hold them.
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
            Layout.fillWidth: true
            // In one row it takes no more than it asks for, and only what the options leave
            // beside their widest one, down to a narrow column, its texts wrapping.
            Layout.maximumWidth: footer._narrow ? footer.width : implicitWidth
            Layout.minimumWidth: footer._narrow ? -1
                : Math.min(implicitWidth, Math.max(240, grid.width - options.widest - endGroup.implicitWidth
                                                        - 2 * grid.columnSpacing))
            MouseArea {
                implicitWidth: mergeLabel.implicitWidth
                implicitHeight: mergeLabel.implicitHeight
                Layout.fillWidth: true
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
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        AppText {
                            objectName: "mergeHint"
                            english: footer._vm.mergeAvailable ? "All selected audio tracks in every selected video"
                                                                     : "Select separate video and audio streams"
                            textRole: "bodySmall"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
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
            id: options
            spacing: 8
            Layout.fillWidth: true
            // In one row: as wide as the options on one line, down to the widest of them.
            Layout.preferredWidth: footer._narrow ? -1 : oneLine
            Layout.minimumWidth: widest
            readonly property real oneLine: {
                let sum = 0
                let shown = 0
                for (const option of [coverOption, subtitlesOption, embedOption]) {
                    if (option.visible) {
                        sum += option.implicitWidth
                        ++shown
                    }
                }
                return sum + Math.max(0, shown - 1) * spacing
            }
            readonly property real widest: Math.max(coverOption.implicitWidth,
                                                    subtitlesOption.visible ? subtitlesOption.implicitWidth : 0,
                                                    embedOption.visible ? embedOption.implicitWidth : 0)
            FormatOptionButton {
                id: coverOption
                objectName: "coverButton"
                text: footer._vm.downloadCover ? "Cover · On" : "Download cover"
                iconName: "image"
                highlighted: footer._vm.downloadCover
                onClicked: footer._vm.toggleDownloadCover()
            }
            FormatOptionButton {
                id: subtitlesOption
                objectName: "subtitlesButton"
                visible: footer._vm.subtitleTrackCount > 0
                text: footer._vm.subtitlesButtonLabel
                iconName: "closed_caption"
                highlighted: footer._vm.chosenTrackCount > 0
                onClicked: footer.subtitlesRequested()
            }
            FormatOptionButton {
                id: embedOption
                objectName: "embedButton"
                visible: footer._vm.embedAvailable
                text: footer._vm.embedSubtitles ? "Embed subtitles · On" : "Embed subtitles"
                iconName: "subtitles"
                highlighted: footer._vm.embedSubtitles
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
            id: endGroup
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
