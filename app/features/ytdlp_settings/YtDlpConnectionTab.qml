import QtQuick
import Tavrane.App

// The "Connection" tab: performance, limits, proxy and connection.
YtDlpResponsiveTab {
    id: tab

    property var viewModel

    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Performance"
        YtDlpSliderTile { viewModel: tab.viewModel; field: "concurrentFragments"; title: "Concurrent Fragments"; from: 1; to: 16 }
        YtDlpSliderTile { viewModel: tab.viewModel; field: "retries"; title: "Retries"; from: 1; to: 50 }
        YtDlpSliderTile { viewModel: tab.viewModel; field: "extractorRetries"; title: "Extractor Retries"; from: 0; to: 20 }
        YtDlpSwitchTile {
            viewModel: tab.viewModel; field: "checkFormats"
            text: "Verify selected formats"
            subtitle: "Ask yt-dlp to check that selected media URLs are downloadable"
        }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Limits"
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "rateLimit"; label: "Rate Limit"; hint: "e.g., 1M, 500K (empty for unlimited)" }
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "bufferSize"; label: "Buffer Size"; hint: "e.g., 1024, 16K" }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Proxy"
        YtDlpTextFieldTile { viewModel: tab.viewModel; field: "proxy"; label: "Proxy URL"; hint: "e.g., socks5://127.0.0.1:1080" }
    }
    YtDlpSectionCard {
        width: tab.cardWidth
        title: "Connection"
        YtDlpSliderTile { viewModel: tab.viewModel; field: "socketTimeout"; title: "Socket Timeout (seconds)"; from: 5; to: 60 }
        YtDlpSwitchTile { viewModel: tab.viewModel; field: "forceIpv4"; text: "Force IPv4"; subtitle: "Use IPv4 for all requests" }
        YtDlpSwitchTile { viewModel: tab.viewModel; field: "forceIpv6"; text: "Force IPv6"; subtitle: "Use IPv6 for all requests" }
    }
}
