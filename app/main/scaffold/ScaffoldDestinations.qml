import QtQuick

// The scaffold's four destinations in their order (the order the view model's indexes follow):
// their English labels and their Material Symbols icons.
ListModel {
    ListElement { label: "Home"; iconName: "home" }
    ListElement { label: "History"; iconName: "history" }
    ListElement { label: "Downloads"; iconName: "download" }
    ListElement { label: "Settings"; iconName: "tune" }
}
