import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The quick preset card: one chip per quick preset (a tap loads that preset's transport values,
// also when it is already chosen, and `presetApplied` follows once they are loaded) and a line
// naming the active one. With `showDetailsLink` it
// also offers the full yt-dlp settings: `detailsRequested` asks the page to open them.
AppCard {
    id: card

    // The yt-dlp settings holder the chips load presets into, handed in by the page.
    // Its C++ type has no QML name, so the property cannot name it.
    required property var settings
    property bool showDetailsLink: false
    signal presetApplied()
    signal detailsRequested()

    readonly property string _preset: card.settings.settings.preset || ""
    readonly property int _active: QuickPresetOptions.activeIndex(_preset)
    readonly property var _options: QuickPresetOptions.options

    padding: 20
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    QuickPresetApplier {
        id: applier
        settings: card.settings
        onApplied: card.presetApplied()
    }

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: Theme.colors.primaryContainer
                AppIcon {
                    anchors.centerIn: parent
                    name: "bolt"
                    size: 22
                    color: Theme.colors.onPrimaryContainer
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    english: "Quick preset"
                    textRole: "titleMedium"
                    baseWeight: Font.ExtraBold
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                AppText {
                    english: "Choose connection and retry behavior before inspecting the link. Format selection and merging stay automatic."
                    textRole: "bodySmall"
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
            }
            // A tonal icon button.
            Rectangle {
                visible: card.showDetailsLink
                Layout.alignment: Qt.AlignTop
                implicitWidth: detailsButton.implicitWidth
                implicitHeight: detailsButton.implicitHeight
                radius: width / 2
                color: Theme.colors.secondaryContainer
                AppIconButton {
                    id: detailsButton
                    objectName: "quickPresetDetailsButton"
                    anchors.fill: parent
                    iconName: "tune"
                    text: "Detailed yt-dlp settings"
                    iconColor: Theme.colors.onSecondaryContainer
                    onClicked: card.detailsRequested()
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card._options
                AppChip {
                    required property var modelData
                    required property int index
                    objectName: "quickPreset_" + modelData.id
                    text: modelData.label
                    iconName: modelData.iconName
                    checked: card._active === index
                    // The chip shows the holder's state, never its own toggling.
                    onClicked: {
                        checked = Qt.binding(() => card._active === index)
                        applier.apply(modelData.id)
                    }
                }
            }
        }

        AppFittingRow {
            Layout.fillWidth: true
            columnSpacing: 8
            AppIcon {
                name: "check_circle"
                size: 18
                color: Theme.colors.primary
            }
            AppText {
                objectName: "quickPresetStatus"
                text: card._active < 0 ? qsTr("Custom preset is active")
                    : qsTr(card._options[card._active].label) + ": " + qsTr(card._options[card._active].summary)
                textRole: "bodySmall"
                baseWeight: Font.Bold
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            AppButton {
                objectName: "quickPresetDetailsLink"
                visible: card.showDetailsLink
                kind: "text"
                text: "Detailed settings"
                iconName: Localization.isRtl ? "arrow_back" : "arrow_forward"
                onClicked: card.detailsRequested()
            }
        }

        AppText {
            visible: card.showDetailsLink
            english: "More controls are always available in Settings → Downloads & accounts → Quick presets & yt-dlp."
            textRole: "bodySmall"
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
        }
    }
}
