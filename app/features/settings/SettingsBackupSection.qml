import QtQuick
import Tavrane.App

// "Backup & data": preset backups, the settings backup, the log copy and the data folder.
SettingsSection {
    id: section

    required property PresetBackup presetBackup
    required property SettingsTransfer settingsTransfer

    objectName: "backupSection"
    title: "Backup & data"
    iconName: "cloud_sync"
    SettingsRow {
        objectName: "backupPresetsRow"
        iconName: "save"
        text: "Backup presets"
        subtitle: "Save custom presets to a file"
        onClicked: section.presetBackup.backupPresets()
    }
    SettingsRow {
        objectName: "restorePresetsRow"
        iconName: "restore"
        text: "Restore presets"
        subtitle: "Restore custom presets from a backup"
        onClicked: section.presetBackup.restorePresets()
    }
    AppDivider {
        x: 8
        width: parent.width - 16
    }
    SettingsRow {
        objectName: "exportSettingsRow"
        iconName: "download"
        text: "Export settings"
        subtitle: "Save all app settings to a file"
        trailingMark: "none"
        onClicked: section.settingsTransfer.exportSettings()
    }
    SettingsRow {
        objectName: "importSettingsRow"
        iconName: "upload"
        text: "Import settings"
        subtitle: "Restore app settings from a file"
        trailingMark: "none"
        onClicked: section.settingsTransfer.importSettings()
    }
    SettingsRow {
        objectName: "exportLogsRow"
        iconName: "description"
        text: "Export logs"
        subtitle: "Save application logs to a file"
        trailingMark: "none"
        onClicked: section.settingsTransfer.exportLogs()
    }
    SettingsRow {
        objectName: "configFolderRow"
        iconName: "folder"
        text: "Open config folder"
        subtitle: "View Tavrane configuration files"
        trailingMark: "external"
        onClicked: section.settingsTransfer.openConfigFolder()
    }
}
