import QtQuick
import QtQuick.Layouts
import Tavrane.App

// Every stored fact about one download and its saved files. `details` comes from the view model;
// a saved file that is gone shows as "Missing · " and cannot be opened.
AppBottomSheet {
    id: sheet

    property var details: ({})

    signal openRequested(string path)

    isScrollControlled: true
    height: belowArea + area.height * 0.78

    component Section: Rectangle {
        id: section
        property string heading: ""
        property bool attention: false
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 32
        radius: 18
        color: attention ? Theme.colors.errorContainer : Theme.colors.surfaceContainer
        ColumnLayout {
            id: inner
            anchors.fill: parent
            anchors.margins: 16
            spacing: 8
            AppText {
                english: section.heading
                textRole: "titleSmall"
                baseWeight: Font.Bold
                color: section.attention ? Theme.colors.onErrorContainer : Theme.colors.onSurface
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    contentItem: Flickable {
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 14

            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                AppText {
                    text: sheet.details.title || ""
                    textRole: "titleLarge"
                    baseWeight: Font.Bold
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Rectangle {
                    implicitWidth: pill.implicitWidth + 20
                    implicitHeight: 30
                    radius: 15
                    color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.12)
                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { name: sheet.details.statusIconName || "schedule"; filled: true; size: 16; color: Theme.colors.primary; anchors.verticalCenter: parent.verticalCenter }
                        AppText { english: sheet.details.statusLabel || ""; textRole: "labelLarge"; color: Theme.colors.primary; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
            Section {
                heading: "Download"
                Repeater {
                    model: sheet.details.facts || []
                    RowLayout {
                        required property var modelData
                        spacing: 12
                        Layout.fillWidth: true
                        AppText {
                            english: modelData.label
                            textRole: "bodyMedium"
                            color: Theme.colors.onSurfaceVariant
                            horizontalAlignment: Text.AlignLeft
                            Layout.preferredWidth: 104
                            Layout.alignment: Qt.AlignTop
                        }
                        AppSelectableText {
                            // Values such as the output kind are English texts; names and paths come back unchanged.
                            text: qsTr(modelData.value)
                            Accessible.name: qsTr(modelData.label)
                            Layout.fillWidth: true
                        }
                    }
                }
            }
            Section {
                heading: "Source"
                AppSelectableText {
                    text: sheet.details.url || ""
                    Accessible.name: qsTr("Source")
                    wrapMode: TextEdit.WrapAnywhere
                    Layout.fillWidth: true
                }
            }
            Section {
                visible: (sheet.details.files || []).length > 0
                heading: "Saved files"
                Repeater {
                    model: sheet.details.files || []
                    AppListTile {
                        id: fileTile
                        required property var modelData
                        Layout.fillWidth: true
                        text: modelData.label
                        subtitle: (modelData.exists ? "" : "Missing · ") + modelData.path
                        iconName: modelData.iconName
                        onClicked: if (modelData.exists) sheet.openRequested(modelData.path)
                        AppIcon {
                            name: fileTile.modelData.exists ? "open_in_new" : "warning"
                            color: fileTile.modelData.exists ? Theme.colors.onSurfaceVariant : Theme.colors.error
                        }
                    }
                }
            }
            Section {
                visible: (sheet.details.errorText || "") !== ""
                heading: "What needs attention"
                attention: true
                AppSelectableText {
                    text: qsTr(sheet.details.errorText || "")
                    Accessible.name: qsTr("What needs attention")
                    color: Theme.colors.onErrorContainer
                    Layout.fillWidth: true
                }
            }
        }
    }
}
