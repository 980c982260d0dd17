import QtQuick
import Tavrane.App

// "FFmpeg": the FFmpeg tool card.
SettingsSection {
    objectName: "ffmpeg_settings_section"
    title: "FFmpeg"
    iconName: "video_settings"
    FFmpegSettings { width: parent.width }
}
