import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrane.App

// Its components read this document's ids, as meant: a bound file (the fix Qt offers) loses
// the components its views make in Qt 6.4.2 (a ListView's header and highlight are not drawn).
// qmllint disable unqualified

// The language screen. On the first start (`isFirstRun`) it stands in place of the interface and
// ends with "Continue"; in the settings it is a sub-page with a title bar. A tapped card takes
// effect at once: every text, this page's included, turns to the new language and direction.
Rectangle {
    id: page

    property bool isFirstRun: false

    // "Continue" stored the language and confirmed the setup.
    signal continued()
    // The title bar's back button (settings only).
    signal backRequested()

    color: Theme.scaffoldBackground

    LanguageSelectionViewModel {
        id: viewModel
        localeHolder: Providers.appLocale
        isFirstRun: page.isFirstRun
        gridWidth: cards.width
        onContinued: page.continued()
    }

    LanguageTitleBar {
        id: titleBar
        objectName: "languageTitleBar"
        visible: !page.isFirstRun
        height: visible ? implicitHeight : 0
        title: "Language & region"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        onBackRequested: page.backRequested()
    }

    ColumnLayout {
        id: column
        anchors.top: titleBar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: 20
        width: Math.min(page.width, 820) - 40
        spacing: 0

        AppBrandMark {
            visible: page.isFirstRun
            size: 72
            Layout.preferredWidth: size
            Layout.preferredHeight: size
            Layout.alignment: Qt.AlignLeft
            Layout.bottomMargin: 24
        }
        AppText {
            english: "Choose your language"
            textRole: "headlineSmall"
            baseWeight: Font.ExtraBold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
        }
        AppText {
            english: page.isFirstRun ? "System language detected" : "You can change this later in Settings."
            textRole: "bodyMedium"
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 20
        }

        // The grid takes the height left over and scrolls when the cards need more.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Flickable {
                id: scroller
                // Among the settings, the floating navigation bar lies over the grid's end.
                readonly property real barClearance: page.isFirstRun ? 0 : FloatingNavigation.scrollClearance
                anchors.fill: parent
                clip: true
                contentWidth: width
                contentHeight: cards.height + barClearance
                // A card reached with the keyboard is scrolled into view.
                ScrollFollowsFocus.enabled: true
                ScrollFollowsFocus.bottomInset: barClearance
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                T.ScrollBar.vertical: scrollBar

                Flow {
                    id: cards
                    width: scroller.width
                    spacing: viewModel.cardSpacing

                    Repeater {
                        model: viewModel.options
                        LanguageCard {
                            required property var model
                            objectName: "languageCard_" + englishName
                            width: viewModel.cardWidth
                            option: model.option
                            nativeName: model.nativeName
                            englishName: model.englishName
                            isCurrent: model.isCurrent
                            onChosen: viewModel.select(option)
                        }
                    }
                }
            }
            // In the outer margin beside the grid, so that it never covers a card's edge.
            T.ScrollBar {
                id: scrollBar
                visible: scroller.interactive
                anchors.left: parent.right
                anchors.leftMargin: 6
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                padding: 2
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                contentItem: Rectangle {
                    implicitWidth: 4
                    implicitHeight: 24
                    radius: 2
                    color: Theme.colors.outline
                    opacity: scrollBar.active ? 0.9 : 0.4
                }
            }
        }

        AppButton {
            objectName: "languageContinue"
            visible: page.isFirstRun
            text: "Continue"
            iconName: Localization.isRtl ? "arrow_back" : "arrow_forward"
            topPadding: 13
            bottomPadding: 13
            Layout.fillWidth: true
            Layout.topMargin: 18
            onClicked: viewModel.continueFirstRun()
        }
    }
}
