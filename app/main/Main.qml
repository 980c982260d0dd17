import QtQuick

Window {
    id: window
    title: "Tavrane"
    width: 1120
    height: 760
    minimumWidth: 360
    minimumHeight: 600
    visible: true
}
