import QtQuick
import Tavrane.App

// An option of the format chooser's footer: outlined, or tonal while its option is on.
AppButton {
    kind: highlighted ? "tonal" : "outlined"
}
