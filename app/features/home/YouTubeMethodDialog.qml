import QtQuick
import QtQuick.Layouts
import Tavrane.App

// "Choose YouTube method": answers 0 ("Use yt-dlp"), 1 ("Use new method") or -1 (Cancel, or
// dismissed). Where the three buttons fit side by side within the dialog they form its action row,
// Cancel first; where they do not (a narrow window, long words, large text) the two choices stand
// stacked under the text, the new method first, with Cancel centred below.
AppDialog {
    id: dialog

    property bool _answered: false
    signal answered(int choice)

    function ask() {
        _answered = false
        open()
    }
    function _finish(choice) {
        _answered = true
        close()
        answered(choice)
    }

    objectName: "youTubeMethodDialog"
    topPadding: 8
    onClosed: if (!_answered) { _answered = true; answered(-1) }

    heading: "Choose YouTube method"
    headingIconName: "swap_horiz"
    headingIconSize: 28
    headingIconColor: Theme.colors.primary

    contentItem: ColumnLayout {
        AppText {
            english: "Use the familiar yt-dlp method, or try the new direct method. You can choose again for every YouTube link."
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            // Lines of a comfortable length make the dialog's width; a dialog widened for its
            // actions widens them too.
            Layout.fillWidth: true
            Layout.preferredWidth: 460
        }
    }

    footer: AppDialogFooter {
        objectName: "methodActions"
        AppButton {
            objectName: "methodCancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog._finish(-1)
        }
        AppButton {
            objectName: "methodYtDlp"
            kind: "outlined"
            text: "Use yt-dlp"
            iconName: "terminal"
            onClicked: dialog._finish(0)
        }
        AppButton {
            objectName: "methodNew"
            text: "Use new method"
            iconName: "auto_awesome"
            onClicked: dialog._finish(1)
        }
    }
}
