import QtQuick
import Tavrane.App

// The flag of an interface language (an index of the language list), filling its box as a
// rectangle with corner radius 7.
ShapedSvgImage {
    property int option: 0

    implicitWidth: 38
    implicitHeight: 27
    source: Assets.flag(Localization.flagCountryCode(option))
    crop: true
    radius: 7
    Accessible.ignored: true
}
