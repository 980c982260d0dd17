import QtQuick
import QtQuick.Window
import Tavrane.App

// The thumbnail of a media item from the local thumbnail cache; the caller's placeholder while
// no image is known, when the file has gone, or when it cannot be decoded.
Item {
    id: root

    // "recent" or "download".
    property string scope: "recent"
    property string sourceUrl: ""
    property string thumbnailUrl: ""
    // The thumbnail cache and the watch of the folders shown (the page's `Providers.thumbnails`
    // and `Providers.thumbnailFileWatch`).
    property var thumbnails: null
    property var thumbnailFileWatch: null
    // The placeholder the caller makes.
    property Component fallback: null
    property int fillMode: Image.PreserveAspectCrop

    clip: true

    ThumbnailLookup {
        id: lookup
        scope: root.scope
        sourceUrl: root.sourceUrl
        thumbnailUrl: root.thumbnailUrl
    }

    // Handed on once given: a null of a service type cannot be assigned in QML.
    Binding {
        target: lookup
        property: "thumbnails"
        value: root.thumbnails
        when: root.thumbnails !== null
    }
    Binding {
        target: lookup
        property: "thumbnailFileWatch"
        value: root.thumbnailFileWatch
        when: root.thumbnailFileWatch !== null
    }

    // The last picture that loaded, kept on screen only while the next one loads: once that one
    // is decoded it takes over, and when it cannot be decoded the placeholder does.
    Image {
        id: previous
        anchors.fill: parent
        fillMode: root.fillMode
        sourceSize: image.sourceSize
        visible: image.status === Image.Loading && status === Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        source: lookup.file
        fillMode: root.fillMode
        asynchronous: true
        // Decoded at the size it is drawn, off the UI thread: a long list holds small pictures.
        // Qt.size makes a size of reals; its values are whole pixels already.
        sourceSize: Qt.size(Math.max(1, Math.ceil(root.width * Screen.devicePixelRatio)), // qmllint disable type
                            Math.max(1, Math.ceil(root.height * Screen.devicePixelRatio)))
        visible: status === Image.Ready
        // A new request first shows the placeholder: from then on the old picture belongs to
        // another item and is never shown again.
        onStatusChanged: {
            if (status === Image.Ready)
                previous.source = source
            else if (status === Image.Null)
                previous.source = ""
        }
    }
    Loader {
        anchors.fill: parent
        active: !image.visible && !previous.visible
        sourceComponent: root.fallback
    }
}
