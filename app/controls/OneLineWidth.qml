import QtQuick

// The width a text needs to stand on one line, for a text that wraps: its own implicit width
// follows the width it is given, which would feed back into that width. Measured by laying the
// same text out unseen in the same font, not from the font's metrics: those fall a pixel short of
// what a right-to-left line takes, and a label given that width breaks inside its only word.
Text {
    // The text measured.
    required property Text of
    // Whole pixels, so that the width given is never a fraction short.
    readonly property real needed: Math.ceil(implicitWidth)

    visible: false
    text: of.text
    font: of.font
    textFormat: of.textFormat
}
