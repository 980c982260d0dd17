import QtQuick
import Tavrane.App

// The "Advanced" tab: engine, logging, pacing, extraction and identity, live streams, user agent.
YtDlpResponsiveTab {
    id: tab

    property var viewModel
    readonly property var settings: viewModel ? viewModel.settings : ({})

    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Engine"
        YtDlpInfoTile {
            iconName: "update"
            title: "Official release channel"
            description: "Nightly is recommended by yt-dlp for regular users. Stable changes less often; master follows every development build."
        }
        YtDlpDropdownTile { viewModel: tab.viewModel; field: "updateChannel"; label: "Update Channel"; choices: ["stable", "nightly", "master"] }
        YtDlpDropdownTile { viewModel: tab.viewModel; field: "jsRuntime"; label: "JavaScript Runtime"; choices: ["auto", "deno", "node", "quickjs", "bun"] }
        YtDlpTextFieldTile {
            visible: tab.settings.jsRuntime !== "auto"
            viewModel: tab.viewModel; field: "jsRuntimePath"; label: "Runtime Path (optional)"
            hint: "Executable path or containing directory"
        }
        YtDlpSwitchTile {
            viewModel: tab.viewModel; field: "allowRemoteComponents"
            text: "Allow remote EJS components"
            subtitle: "Opt in to fetching YouTube challenge scripts from the official yt-dlp-ejs GitHub releases when required."
        }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Logging"
        YtDlpSwitchTile { viewModel: tab.viewModel; field: "verbose"; text: "Verbose Output"; subtitle: "Print detailed debugging information" }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Rate Limiting"
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "minSleepInterval"; label: "Min Sleep Interval"; hint: "Minimum seconds to sleep between requests" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "maxSleepInterval"; label: "Max Sleep Interval"; hint: "Maximum seconds to sleep between requests" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "retrySleep"; label: "Retry Sleep"; hint: "e.g., http:linear=1::2 or fragment:exp=1:20" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "sleepRequests"; label: "Sleep Between Requests"; hint: "Seconds between extraction requests" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "sleepSubtitles"; label: "Sleep Before Subtitles"; hint: "Seconds before each subtitle request" }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Extraction & Identity"
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "extractorArgs"; label: "Extractor Arguments"; hint: "e.g., youtube:player_client=web,android" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "impersonateTarget"; label: "Impersonate Target"; hint: "e.g., chrome or chrome-136:windows-10" }
        YtDlpInfoTile {
            objectName: "impersonationWarning"
            visible: tab.settings.impersonateTarget !== undefined && tab.settings.impersonateTarget !== ""
            iconName: "warning"
            iconColor: Theme.colors.error
            title: "Use impersonation only when a site requires it"
            description: "yt-dlp warns that forcing a target may reduce download speed or stability. Clear the field to return to automatic behavior."
        }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Live streams & scheduled media"
        YtDlpSwitchTile {
            viewModel: tab.viewModel; field: "liveFromStart"
            text: "Download live stream from the start"
            subtitle: "Experimental yt-dlp mode for supported live sites"
        }
        YtDlpSwitchTile {
            viewModel: tab.viewModel; field: "hlsUseMpegTs"
            text: "Use MPEG-TS for HLS"
            subtitle: "Allows interrupted live downloads to keep playable fragments"
        }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "waitForVideo"; label: "Wait for scheduled video"; hint: "Seconds or range, for example 60 or 30-120" }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Advanced Options"
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "userAgent"; label: "User Agent"; hint: "Custom user agent string" }
    }
}
