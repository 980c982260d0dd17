import QtQuick
import Tavrane.App

// A drop-down row of the yt-dlp settings; the choices are shown translated, a stored value that
// is none of them shows no choice until one is picked.
AppDropdown {
    id: tile

    property var viewModel
    property string field: ""

    objectName: field + "Dropdown"
    width: parent ? parent.width : implicitWidth
    translateChoices: true
    value: viewModel ? String(viewModel.settings[field]) : ""
    onChosen: choice => viewModel.setChoice(field, choice)
}
