import QtQuick
import Tavrane.App

// "yt-dlp engine": the yt-dlp tool card, the place the engine's banners lead to.
SettingsSection {
    objectName: "ytdlp_settings_section"
    title: "yt-dlp engine"
    iconName: "rss_feed"
    ScrollAnchor.key: Providers.router.ytDlpEngineSettingsSectionKey
    YtDlpEngineSettings { width: parent.width }
}
