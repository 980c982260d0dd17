import QtQuick

// A rectangle whose left and right ends are each either rounded to a half circle or square: the
// shape of one segment of a connected group (a segmented button, a slider's track), drawn with
// plain rectangles so that it needs no mask.
Item {
    id: shape

    property color color: "transparent"
    property bool roundLeft: true
    property bool roundRight: true
    // The corner radius of a rounded end; half the height gives a stadium end.
    property real endRadius: height / 2
    // The corner radius of a square end.
    property real squareRadius: 0

    Rectangle {
        anchors.fill: parent
        radius: Math.min(shape.endRadius, shape.width / 2, shape.height / 2)
        color: shape.color
        visible: shape.roundLeft || shape.roundRight
    }
    // Covers the half whose end is not rounded.
    Rectangle {
        visible: shape.roundLeft !== shape.roundRight || !shape.roundLeft
        x: shape.roundLeft && !shape.roundRight ? shape.width / 2 : 0
        width: shape.roundLeft === shape.roundRight ? shape.width : shape.width / 2
        height: shape.height
        radius: shape.squareRadius
        color: shape.color
    }
}
