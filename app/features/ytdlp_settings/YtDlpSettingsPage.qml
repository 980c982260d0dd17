import QtQuick
import Tavrane.App

// The yt-dlp settings screen, pushed above the main scaffold at /ytdlp-settings: four tabs whose
// controls store each change at once, and, once something changed, saving the settings as a
// custom preset. Its back button returns to where it was opened.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    YtDlpSettingsViewModel {
        id: viewModel
        objectName: "ytDlpSettingsViewModel"
        ytDlpSettings: Providers.ytDlpSettings
        // A service is a plain C++ class handed on by pointer: no QML type describes it.
        presets: Providers.presets // qmllint disable type
        onNotice: (message, title, kind) => AppNotificationCenter.show(page.parent ? page : page._shownIn, message, title, kind)
    }
    // Where the page stood: what it says as it goes is shown there, after the page has left it.
    property Item _shownIn: null
    onParentChanged: if (parent) _shownIn = parent
    Component.onDestruction: viewModel.pageLeft()

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: page.color
        title: "yt-dlp Settings"
        showBackButton: true
        onBackRequested: Providers.router.pop()

        AppIconButton {
            objectName: "savePresetAction"
            visible: viewModel.hasChanges
            iconName: "add"
            text: "Save as Custom Preset"
            onClicked: saveDialog.open()
        }
    }

    Item {
        id: body
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(page.width, 1280)

        AppTabBar {
            id: tabs
            objectName: "ytDlpTabs"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.leftMargin: 16
            width: Math.min(implicitWidth, parent.width - 32)
            labels: ["Presets", "Connection", "Captions", "Advanced"]
            currentIndex: swipe.currentIndex
            onActivated: index => swipe.currentIndex = index
        }

        AppSwipeView {
            id: swipe
            objectName: "ytDlpTabPages"
            // The tab bar above is the keyboard's way between the pages; the pages' own controls follow it.
            activeFocusOnTab: false
            anchors.top: tabs.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right

            YtDlpPresetsTab { objectName: "presetsTab"; viewModel: viewModel }
            YtDlpConnectionTab { objectName: "connectionTab"; viewModel: viewModel }
            YtDlpCaptionsTab { objectName: "captionsTab"; viewModel: viewModel }
            YtDlpAdvancedTab { objectName: "advancedTab"; viewModel: viewModel }
        }
    }

    YtDlpSavePresetDialog {
        id: saveDialog
        objectName: "savePresetDialog"
        onSaveRequested: name => viewModel.requestSaveCustomPreset(name)
    }
}
