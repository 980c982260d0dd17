import QtQuick
import Tavrane.App

// The "Captions" tab: which subtitles yt-dlp fetches and in which format.
YtDlpResponsiveTab {
    id: tab

    property var viewModel

    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Caption preferences"
        YtDlpSwitchTile {
            viewModel: tab.viewModel; field: "autoSubtitles"
            text: "Auto-Generated Subtitles"
            subtitle: "Include automatic and translated subtitles when available"
        }
        YtDlpTextFieldTile {
            viewModel: tab.viewModel; field: "subtitleLanguages"; label: "Languages"
            hint: "Use all for every track, or en,fa,ar (comma-separated)"
        }
        YtDlpDropdownTile { viewModel: tab.viewModel; field: "subtitleFormat"; label: "Subtitle Format"; choices: ["srt", "vtt", "ass", "lrc"] }
    }
}
