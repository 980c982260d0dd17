import QtQuick
import Tavrane.App

// "Language & region": the interface language, chosen on the language page.
SettingsSection {
    id: section

    required property SettingsViewModel viewModel

    signal subPageRequested(string pageType, var properties)

    objectName: "languageSection"
    title: "Language & region"
    iconName: "language"
    SettingsRow {
        objectName: "languageRow"
        text: "Language"
        subtitle: section.viewModel.languageSubtitle
        leading: Component {
            AppLocaleFlag {
                option: section.viewModel.language
                width: 40
                height: 28
            }
        }
        onClicked: section.subPageRequested(AppPages.languageSelection, { "isFirstRun": false })
    }
}
