import QtQuick
import Tavrane.App

// An option of the format chooser's footer: outlined, or tonal while its option is on. The
// footer shows only the icons where the window is narrow.
AppButton {
    kind: highlighted ? "tonal" : "outlined"
}
