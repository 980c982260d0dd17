import QtQuick
import Tavrane.App

// One accessibility scale: icon, title and subtitle with the value as a whole percent, then
// "Zoom out", a slider from 80 % to `maximum` in `step`s, and "Zoom in". Every change goes
// through `changeRequested`, already kept within 80 %..`maximum`.
Column {
    id: control

    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property real value: 1
    property real maximum: 1.2
    property real step: 0.1
    property var viewModel
    signal changeRequested(real value)
    signal stepRequested(int direction)

    width: parent ? parent.width : implicitWidth
    spacing: 4
    topPadding: 12
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16

    Item {
        width: control.width - control.leftPadding - control.rightPadding
        height: Math.max(texts.implicitHeight, percent.implicitHeight)
        AppIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: Theme.colors.onSurfaceVariant
        }
        Column {
            id: texts
            anchors.left: icon.right
            anchors.leftMargin: 21
            anchors.right: percent.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                english: control.title
                textRole: "bodyLarge"
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
            AppText {
                width: parent.width
                english: control.subtitle
                textRole: "bodySmall"
                color: Theme.colors.onSurfaceVariant
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
            }
        }
        AppText {
            id: percent
            objectName: control.objectName + "Percent"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            english: control.viewModel ? control.viewModel.percentText(control.value) : ""
            textRole: "titleMedium"
            baseWeight: Font.Bold
        }
    }
    Row {
        width: control.width - control.leftPadding - control.rightPadding
        spacing: 4
        AppIconButton {
            id: zoomOut
            objectName: control.objectName + "ZoomOut"
            iconName: "remove"
            text: "Zoom out"
            enabled: !!control.viewModel && control.viewModel.canZoomOut(control.value)
            onClicked: control.stepRequested(-1)
        }
        AppSlider {
            objectName: control.objectName + "Slider"
            width: parent.width - zoomOut.width - zoomIn.width - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            from: 0.8
            to: control.maximum
            stepSize: control.step
            snapMode: AppSlider.SnapAlways
            value: control.viewModel ? control.viewModel.clampScale(control.value, control.maximum) : control.value
            Accessible.name: qsTr(control.title)
            onMoved: control.changeRequested(value)
        }
        AppIconButton {
            id: zoomIn
            objectName: control.objectName + "ZoomIn"
            iconName: "add"
            text: "Zoom in"
            // Above, the tooltip would cover the value, which stands right over this button.
            tooltipBelow: true
            enabled: !!control.viewModel && control.viewModel.canZoomIn(control.value, control.maximum)
            onClicked: control.stepRequested(1)
        }
    }
}
