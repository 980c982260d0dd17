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
        // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
        // reads of this document's ids are meant.
        // qmllint disable unqualified
        leading: Component {
            AppLocaleFlag {
                option: section.viewModel.language
                width: 40
                height: 28
            }
        }
        // qmllint enable unqualified
        onClicked: section.subPageRequested(AppPages.languageSelection, { "isFirstRun": false })
    }
}
