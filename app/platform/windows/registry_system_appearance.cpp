/*
 * Reads the desktop's look from the current user's registry values. Each getter opens its key
 * anew, so no value is kept here, and each has an answer for a value that is absent.
 */
#include "platform/windows/registry_system_appearance.h"

#include <QSettings>

namespace {

const QString kPersonalize =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");
const QString kDwm = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\DWM");
const QString kAccessibility = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility");
const QString kWindowMetrics = QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics");

}  // namespace

std::unique_ptr<SystemAppearance> SystemAppearance::create() {
    return std::make_unique<RegistrySystemAppearance>();
}

RegistrySystemAppearance::RegistrySystemAppearance(QObject* parent) : SystemAppearance(parent) {
    // Windows announces a theme or accent change with a palette change.
    watchPalette();
}

std::optional<QColor> RegistrySystemAppearance::accentColor() const {
    const QVariant value = QSettings(kDwm, QSettings::NativeFormat).value(QStringLiteral("AccentColor"));
    // No stored accent is reported as none, so the caller can tell it from a real black.
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Stored as 0xAABBGGRR.
    const quint32 abgr = value.toUInt();
    // Red sits in the lowest byte: 0xFFD47800 gives red 0x00, green 0x78, blue 0xD4. The alpha
    // byte is dropped, so the colour is opaque.
    return QColor(int(abgr & 0xFF), int((abgr >> 8) & 0xFF), int((abgr >> 16) & 0xFF));
}

bool RegistrySystemAppearance::prefersDark() const {
    const QVariant value = QSettings(kPersonalize, QSettings::NativeFormat).value(QStringLiteral("AppsUseLightTheme"));
    // The value says "light", so 0 means dark; without it the palette decides.
    return value.isValid() ? value.toInt() == 0 : paletteIsDark();
}

bool RegistrySystemAppearance::animationsDisabled() const {
    // An absent value reads as an empty text, which differs from "0", so animations count as
    // enabled.
    return QSettings(kWindowMetrics, QSettings::NativeFormat).value(QStringLiteral("MinAnimate")).toString() ==
           QLatin1String("0");
}

double RegistrySystemAppearance::textScaleFactor() const {
    // "Make text bigger" stores a percentage, 100 to 225.
    const int percent =
        QSettings(kAccessibility, QSettings::NativeFormat).value(QStringLiteral("TextScaleFactor"), 100).toInt();
    // 150 gives 1.5. A text that is no number reads as 0 and falls back to 1.0, so the factor is
    // above zero.
    return percent > 0 ? percent / 100.0 : 1.0;
}
