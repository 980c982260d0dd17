import QtQuick
import Tavrane.App

// "Downloads & accounts": the download folder, the yt-dlp settings and the accounts (each a page
// of its own) and the delete behaviour (a choice the page asks for).
SettingsSection {
    id: section

    required property SettingsViewModel viewModel

    signal subPageRequested(string pageType, var properties)
    signal deleteBehaviorRequested()

    objectName: "downloadsSection"
    title: "Downloads & accounts"
    iconName: "download"
    SettingsRow {
        objectName: "downloadFolderRow"
        iconName: "folder"
        text: "Download folder"
        subtitle: "Choose and verify where completed files go"
        onClicked: section.subPageRequested("DownloadPathSettings", {})
    }
    SettingsRow {
        objectName: "ytDlpRow"
        iconName: "tune"
        text: "Quick presets & yt-dlp"
        subtitle: "Connection, retries, captions, and advanced controls"
        onClicked: Providers.router.push("/ytdlp-settings")
    }
    SettingsRow {
        objectName: "accountsRow"
        iconName: "account_circle"
        text: "YouTube accounts"
        subtitle: section.viewModel.accountSubtitle
        onClicked: section.subPageRequested(AppPages.cookieManager, {})
    }
    SettingsRow {
        objectName: "deleteBehaviorRow"
        iconName: "delete"
        text: "Delete behavior"
        subtitle: section.viewModel.deletePreferenceLabel
        trailingMark: "none"
        onClicked: section.deleteBehaviorRequested()
    }
}
