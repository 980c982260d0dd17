import QtQuick
import Tavrane.App

// The appearance screen: theme mode, colour and variant (each picked in a sheet), the floating
// bar, the accessibility values and the motion mode. Each change goes to its holder at once and
// the whole window, this page included, redraws in the new look.
Rectangle {
    id: page

    color: Theme.scaffoldBackground

    AppearanceSettingsViewModel {
        id: viewModel
        objectName: "appearanceViewModel"
        appearanceSettings: Providers.appearanceSettings
        themeMode: Providers.themeMode
        themeColor: Providers.themeColor
        themeVariant: Providers.themeVariant
        onNotice: (message, title, kind) => AppNotificationCenter.show(page, message, title, kind)
    }

    readonly property var appearance: Providers.appearanceSettings
    readonly property int currentMode: Providers.themeMode.value
    readonly property int currentColor: Providers.themeColor.value
    readonly property int currentVariant: Providers.themeVariant.value
    readonly property var modeIconNames: ["light_mode", "nights_stay", "bedtime", "brightness_auto"]

    AppTopAppBar {
        id: titleBar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        color: page.color
        title: "Appearance"
        showBackButton: true
        onBackRequested: Providers.router.pop()
    }

    Flickable {
        id: scroller
        objectName: "appearanceScroller"
        ScrollFollowsFocus.enabled: true
        ScrollFollowsFocus.bottomInset: FloatingNavigation.scrollClearance
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        contentWidth: width
        contentHeight: content.implicitHeight + 8 + FloatingNavigation.scrollClearance + 36
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            y: 8
            width: Math.min(scroller.width, 980) - 32
            x: (scroller.width - width) / 2
            spacing: 20

            // What the current look is.
            AppCard {
                width: parent.width
                padding: 20
                Column {
                    width: parent.width
                    spacing: 16
                    Row {
                        spacing: 16
                        width: parent.width
                        Rectangle {
                            width: 52
                            height: 52
                            radius: 18
                            color: Theme.colors.primaryContainer
                            AppIcon {
                                anchors.centerIn: parent
                                name: "auto_awesome"
                                color: Theme.colors.onPrimaryContainer
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 52 - parent.spacing
                            spacing: 2
                            AppText {
                                width: parent.width
                                english: viewModel.surfaceStyleLabel
                                textRole: "titleLarge"
                                baseWeight: Font.Bold
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                            }
                            AppText {
                                width: parent.width
                                english: "Material 3 Expressive surfaces and motion"
                                textRole: "bodyMedium"
                                color: Theme.colors.onSurfaceVariant
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    // Centred on one line where they fit, else wrapped.
                    Flow {
                        readonly property real naturalWidth: {
                            let total = -spacing
                            for (let index = 0; index < previewChips.count; ++index) {
                                const chip = previewChips.itemAt(index)
                                if (chip)
                                    total += chip.width + spacing
                            }
                            return Math.max(0, total)
                        }
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, naturalWidth)
                        spacing: 8
                        Repeater {
                            id: previewChips
                            model: [
                                { label: "Home", iconName: "home" },
                                { label: "History", iconName: "history" },
                                { label: "Settings", iconName: "settings" }
                            ]
                            delegate: Rectangle {
                                id: previewChip
                                required property var modelData
                                width: chipRow.implicitWidth + 28
                                height: 36 + (Theme.largerTouchTargets ? 4 : 0)
                                radius: height / 2
                                color: Theme.colors.secondaryContainer
                                Accessible.ignored: true
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    AppIcon {
                                        name: previewChip.modelData.iconName
                                        size: 18
                                        color: Theme.colors.onSecondaryContainer
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    AppText {
                                        english: previewChip.modelData.label
                                        textRole: "labelLarge"
                                        color: Theme.colors.onSecondaryContainer
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                            }
                        }
                    }
                }
            }

            AppearanceSection {
                width: parent.width
                title: "Theme"
                iconName: "palette"

                AppearanceNavigationRow {
                    objectName: "themeModeRow"
                    text: "Theme mode"
                    subtitle: viewModel.themeModeLabels[page.currentMode]
                    iconName: page.modeIconNames[page.currentMode]
                    onClicked: modeSheet.open()
                }
                AppearanceNavigationRow {
                    objectName: "colorSourceRow"
                    text: "Color source"
                    subtitle: viewModel.themeColorLabels[page.currentColor]
                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    leading: Component {
                        Item {
                            AppearanceThemeColorPreview {
                                anchors.centerIn: parent
                                themeColor: page.currentColor
                                size: 34
                            }
                        }
                    }
                    // qmllint enable unqualified
                    onClicked: colorSheet.open()
                }
                AppearanceNavigationRow {
                    objectName: "colorVariantRow"
                    text: "Color variant"
                    subtitle: viewModel.themeVariantLabels[page.currentVariant]
                    iconName: "style"
                    onClicked: variantSheet.open()
                }
                AppearanceSwitchRow {
                    objectName: "floatingNavigation"
                    text: "Floating navigation"
                    subtitle: "Float the bottom bar above content without hiding it"
                    iconName: "space_bar"
                    value: page.appearance.floatingNavigation
                    onChangeRequested: value => page.appearance.floatingNavigation = value
                }
            }

            AppearanceSection {
                width: parent.width
                title: "Accessibility"
                iconName: "accessibility_new"

                AppearanceScaleControl {
                    objectName: "textScale"
                    viewModel: viewModel
                    iconName: "text_fields"
                    title: "Text size"
                    subtitle: "Scale text without changing the rest of the interface"
                    value: page.appearance.textScale
                    maximum: 1.6
                    step: 0.1
                    onChangeRequested: value => viewModel.setTextScale(value)
                    onStepRequested: direction => viewModel.stepTextScale(direction)
                }
                AppearanceScaleControl {
                    objectName: "interfaceScale"
                    viewModel: viewModel
                    iconName: "zoom_in"
                    title: "Interface zoom"
                    subtitle: "Zoom every page in or out"
                    value: page.appearance.interfaceScale
                    maximum: 1.2
                    step: 0.05
                    onChangeRequested: value => viewModel.setInterfaceScale(value)
                    onStepRequested: direction => viewModel.stepInterfaceScale(direction)
                }
                AppearanceSwitchRow {
                    objectName: "boldText"
                    text: "Bold text"
                    subtitle: "Increase text weight across the app"
                    value: page.appearance.boldText
                    onChangeRequested: value => page.appearance.boldText = value
                }
                AppearanceSwitchRow {
                    objectName: "highContrast"
                    text: "High contrast"
                    subtitle: "Strengthen outlines and visual separation"
                    value: page.appearance.highContrast
                    onChangeRequested: value => page.appearance.highContrast = value
                }
                AppearanceSwitchRow {
                    objectName: "largerTouchTargets"
                    text: "Larger touch targets"
                    subtitle: "Add space around buttons and controls"
                    value: page.appearance.largerTouchTargets
                    onChangeRequested: value => page.appearance.largerTouchTargets = value
                }
                AppearanceSwitchRow {
                    objectName: "reduceTransparency"
                    text: "Reduce transparency"
                    subtitle: "Use solid surfaces for easier reading"
                    value: page.appearance.reduceTransparency
                    onChangeRequested: value => viewModel.setReduceTransparency(value)
                }
            }

            AppearanceSection {
                width: parent.width
                title: "Motion"
                iconName: "animation"

                Repeater {
                    model: [
                        { mode: "system", iconName: "settings_suggest", subtitle: "Follow the Android or Windows accessibility preference." },
                        { mode: "full", iconName: "animation", subtitle: "Keep page and navigation animations enabled." },
                        { mode: "reduced", iconName: "motion_photos_off", subtitle: "Remove page transitions and make navigation changes immediate." }
                    ]
                    // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                    // reads of this document's ids are meant.
                    // qmllint disable unqualified
                    delegate: AppearanceChoiceSheetRow {
                        required property var modelData
                        required property int index
                        objectName: "motion-mode-" + modelData.mode
                        showUnchecked: true
                        iconName: modelData.iconName
                        text: viewModel.motionModeLabels[index]
                        subtitle: modelData.subtitle
                        current: page.appearance.motionMode === index
                        onClicked: page.appearance.motionMode = index
                    }
                    // qmllint enable unqualified
                }
            }

            AppButton {
                objectName: "resetAppearance"
                anchors.horizontalCenter: parent.horizontalCenter
                kind: "outlined"
                iconName: "restart_alt"
                text: "Reset appearance"
                onClicked: viewModel.reset()
            }
        }
    }

    AppBottomSheet {
        id: modeSheet
        objectName: "themeModeSheet"
        contentItem: Column {
            spacing: 2
            Repeater {
                model: 4
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                delegate: AppearanceChoiceSheetRow {
                    required property int index
                    objectName: "theme-mode-option-" + index
                    iconName: page.modeIconNames[index]
                    text: viewModel.themeModeLabels[index]
                    current: page.currentMode === index
                    onClicked: {
                        modeSheet.close()
                        viewModel.setThemeModeValue(index)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    AppBottomSheet {
        id: colorSheet
        objectName: "themeColorSheet"
        isScrollControlled: true
        contentItem: Flow {
            spacing: 10
            Repeater {
                model: viewModel.themeColorLabels
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                delegate: AppearanceThemeColorOption {
                    required property int index
                    required property string modelData
                    objectName: "theme-color-option-" + ["materialYou", "violet", "blue", "teal", "green", "orange", "pink", "red", "indigo", "oceanSunset", "forestBerry", "aurora"][index]
                    themeColor: index
                    text: modelData
                    current: page.currentColor === index
                    onClicked: {
                        colorSheet.close()
                        viewModel.setThemeColorValue(index)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }

    AppBottomSheet {
        id: variantSheet
        objectName: "themeVariantSheet"
        isScrollControlled: true
        contentItem: Column {
            spacing: 2
            Repeater {
                model: viewModel.themeVariantLabels
                // Components made by Loaders, views and delegates cannot be bound in Qt 6.4.2: their
                // reads of this document's ids are meant.
                // qmllint disable unqualified
                delegate: AppearanceChoiceSheetRow {
                    required property int index
                    required property string modelData
                    objectName: "theme-variant-option-" + index
                    iconName: "style"
                    text: modelData
                    current: page.currentVariant === index
                    onClicked: {
                        variantSheet.close()
                        viewModel.setThemeVariantValue(index)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
