import QtQuick
import Tavrane.App

// The FFmpeg card of the settings.
ToolCard {
    objectName: "ffmpeg_settings_widget"
    tool: "ffmpeg"
}
