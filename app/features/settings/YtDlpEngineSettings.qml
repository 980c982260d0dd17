import QtQuick
import Tavrane.App

// The yt-dlp engine card of the settings.
ToolCard {
    objectName: "ytdlp_settings_widget"
    tool: "ytdlp"
}
