import QtQuick
import Tavrane.App

// "App updates": the update card, the place the update banners lead to.
SettingsSection {
    objectName: "appUpdatesSection"
    title: "App updates"
    iconName: "system_update"
    ScrollAnchor.key: Providers.router.appUpdatesSettingsSectionKey
    AppUpdateSettings { width: parent.width }
}
