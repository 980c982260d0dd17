import QtQuick
import Tavrane.App
import QtQuick.Templates as T

// A stadium chip offering one theme colour: its swatch, its label and, when it is the current
// colour, a check mark, on the highlighted look.
T.Button {
    id: chip

    property int themeColor: 0
    property bool current: false
    readonly property int _duration: Theme.animationsOff ? 0 : 200

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 44 + (Theme.largerTouchTargets ? 4 : 0)
    leftPadding: 10
    rightPadding: 14
    hoverEnabled: true
    Accessible.name: qsTr(text)
    Accessible.checked: current
    Accessible.onPressAction: AccessibleActions.click(chip)
    Keys.onReturnPressed: (event) => AccessibleActions.clickByKey(chip, event)
    Keys.onEnterPressed: (event) => AccessibleActions.clickByKey(chip, event)

    contentItem: Row {
        spacing: 8
        AppearanceThemeColorPreview {
            objectName: "theme-color-swatch-" + chip.objectName.replace("theme-color-option-", "")
            anchors.verticalCenter: parent.verticalCenter
            themeColor: chip.themeColor
            size: 24
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            english: chip.text
            textRole: "labelLarge"
            baseWeight: chip.current ? Font.Bold : Font.DemiBold
            color: chip.current ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
        }
        Item {
            visible: chip.current
            width: 6 + 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                anchors.right: parent.right
                name: "check_circle"
                filled: true
                size: 18
                color: Theme.colors.primary
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.current ? Theme.colors.secondaryContainer : Theme.colors.surfaceContainerHigh
        border.width: chip.current ? 2 : 1
        border.color: chip.current ? Theme.colors.primary : Theme.colors.outlineVariant
        Behavior on color { ColorAnimation { duration: chip._duration } }
        Behavior on border.color { ColorAnimation { duration: chip._duration } }
        StateLayer {
            hovered: chip.hovered
            pressed: chip.pressed
        }
        FocusRing {
            shown: chip.visualFocus
        }
    }
}
