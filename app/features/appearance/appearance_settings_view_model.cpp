/*
 * Turns the screen's input into changes on four holders, and their storage failures into one
 * notice. A choice is range-checked and cast to its enum; a scale is stepped, clamped and then
 * merged into the current appearance settings by `update`. Each holder may be absent, in which
 * case a change meant for it is dropped silently. Replacing a holder also moves the signal
 * connections, so failures are heard from the current one.
 */
#include "features/appearance/appearance_settings_view_model.h"

#include "shared/utils/followed_source.h"

#include <algorithm>
#include <cmath>

AppearanceSettingsViewModel::AppearanceSettingsViewModel(QObject* parent) : QObject(parent) {}

void AppearanceSettingsViewModel::reportStoreFailure() {
    // All four holders end up here, so the message does not say which setting failed.
    emit notice(QStringLiteral("The appearance settings could not be saved."),
                QStringLiteral("Appearance needs attention"), AppNotificationKind::error);
}

void AppearanceSettingsViewModel::setAppearanceSettings(AppearanceSettingsNotifier* holder) {
    const bool switched = followSource(_appearance, holder, this, [this](AppearanceSettingsNotifier* next) {
        connect(next, &AppearanceSettingsNotifier::changed, this, &AppearanceSettingsViewModel::appearanceChanged);
        connect(next, &AppearanceSettingsNotifier::storeFailed, this, &AppearanceSettingsViewModel::reportStoreFailure);
    });
    if (!switched) {
        return;
    }
    emit dependenciesChanged();
    // `surfaceStyleLabel` is read from the appearance holder but announces itself through this
    // signal, so a new holder has to raise it even though no setting was edited. The other three
    // holders do not feed that label and need only `dependenciesChanged`.
    emit appearanceChanged();
}

namespace {

template <typename Holder>
void replaceHolder(QPointer<Holder>& slot, Holder* holder, AppearanceSettingsViewModel* model,
                   void (AppearanceSettingsViewModel::*onFailure)()) {
    // Without this, the replaced holder would go on raising notices here. The slot is already null
    // if that holder was destroyed, and Qt has then dropped its connections itself.
    if (slot) {
        QObject::disconnect(slot, nullptr, model, nullptr);
    }
    slot = holder;
    if (holder) {
        QObject::connect(holder, &ChoiceSettingNotifier::storeFailed, model, onFailure);
    }
}

}  // namespace

void AppearanceSettingsViewModel::setThemeModeHolder(ThemeModeNotifier* holder) {
    if (_themeMode != holder) {
        replaceHolder(_themeMode, holder, this, &AppearanceSettingsViewModel::reportStoreFailure);
        emit dependenciesChanged();
    }
}

void AppearanceSettingsViewModel::setThemeColorHolder(ThemeColorNotifier* holder) {
    if (_themeColor != holder) {
        replaceHolder(_themeColor, holder, this, &AppearanceSettingsViewModel::reportStoreFailure);
        emit dependenciesChanged();
    }
}

void AppearanceSettingsViewModel::setThemeVariantHolder(ThemeVariantNotifier* holder) {
    if (_themeVariant != holder) {
        replaceHolder(_themeVariant, holder, this, &AppearanceSettingsViewModel::reportStoreFailure);
        emit dependenciesChanged();
    }
}

QStringList AppearanceSettingsViewModel::themeModeLabels() {
    // `setThemeModeValue` casts its number straight to `AppThemeMode`, so a position in this list
    // can serve as the value only while both keep the same order. The same holds for the colour
    // and variant lists.
    return {QStringLiteral("Light"), QStringLiteral("Dark"), QStringLiteral("Dark AMOLED"),
            QStringLiteral("System Default")};
}

QStringList AppearanceSettingsViewModel::themeColorLabels() {
    return {QStringLiteral("Material You"), QStringLiteral("Violet"),       QStringLiteral("Ocean Blue"),
            QStringLiteral("Teal"),         QStringLiteral("Forest Green"), QStringLiteral("Orange"),
            QStringLiteral("Rose Pink"),    QStringLiteral("Red"),          QStringLiteral("Indigo"),
            QStringLiteral("Ocean sunset"), QStringLiteral("Forest berry"), QStringLiteral("Aurora")};
}

QStringList AppearanceSettingsViewModel::themeVariantLabels() {
    return {QStringLiteral("Default"),   QStringLiteral("Vibrant"), QStringLiteral("Expressive"),
            QStringLiteral("Fidelity"),  QStringLiteral("Content"), QStringLiteral("Neutral"),
            QStringLiteral("Monochrome")};
}

QStringList AppearanceSettingsViewModel::motionModeLabels() {
    return {QStringLiteral("Follow system"), QStringLiteral("Full motion"), QStringLiteral("Reduced motion")};
}

QString AppearanceSettingsViewModel::surfaceStyleLabel() const {
    // With no holder set, the label falls back to the solid style.
    const bool glass = _appearance && _appearance->settings().surfaceStyle() == AppSurfaceStyle::liquidGlass;
    return glass ? QStringLiteral("Liquid Glass (Beta)") : QStringLiteral("Material Expressive");
}

double AppearanceSettingsViewModel::clampScale(double value, double maximum) {
    // `std::clamp` requires the lower bound not to exceed the upper one, so `maximum` must be at
    // least 0.8. With a maximum of 1.6, 1.7 becomes 1.6 and 0.5 becomes 0.8.
    return std::clamp(value, minimumScale, maximum);
}

QString AppearanceSettingsViewModel::percentText(double value) {
    // Rounding matters because 1.15 * 100 comes out just under 115 in floating point; cutting off
    // the fraction would show 114%.
    return QString::number(std::lround(value * 100)) + QLatin1Char('%');
}

void AppearanceSettingsViewModel::setThemeModeValue(int mode) {
    // The upper bound is the enumerator `system`, so one added after it would be refused until
    // this check changes. The variant check depends on `monochrome` in the same way, whereas
    // colours are bounded by their count.
    if (_themeMode && mode >= 0 && mode <= int(AppThemeMode::system)) {
        _themeMode->setThemeMode(AppThemeMode(mode));
    }
}

void AppearanceSettingsViewModel::setThemeColorValue(int color) {
    if (_themeColor && color >= 0 && color < kAppThemeColorCount) {
        _themeColor->setThemeColor(AppThemeColor(color));
    }
}

void AppearanceSettingsViewModel::setThemeVariantValue(int variant) {
    if (_themeVariant && variant >= 0 && variant <= int(AppThemeVariant::monochrome)) {
        _themeVariant->setThemeVariant(AppThemeVariant(variant));
    }
}

void AppearanceSettingsViewModel::update(const AppAppearanceSettings::Changes& changes) {
    if (_appearance) {
        // Starts from the holder's settings at this moment rather than a copy kept here, so a
        // change made elsewhere is not overwritten with an old value.
        _appearance->update(_appearance->settings().copyWith(changes));
    }
}

void AppearanceSettingsViewModel::setTextScale(double value) {
    update({.textScale = clampScale(value, maximumTextScale)});
}

void AppearanceSettingsViewModel::stepTextScale(int direction) {
    if (_appearance) {
        // Zero counts as a step up; only a negative direction goes down. The sum may leave the
        // range, as 1.55 + 0.1 = 1.65 does, and `setTextScale` brings it back to 1.6.
        setTextScale(_appearance->settings().textScale() + (direction < 0 ? -textScaleStep : textScaleStep));
    }
}

void AppearanceSettingsViewModel::setInterfaceScale(double value) {
    update({.interfaceScale = clampScale(value, maximumInterfaceScale)});
}

void AppearanceSettingsViewModel::stepInterfaceScale(int direction) {
    if (_appearance) {
        // Near the lower end 0.82 - 0.05 = 0.77 is clamped to 0.8. Repeated steps gather tiny
        // rounding errors, which the 0.001 margins in `canZoomIn` and `canZoomOut` absorb.
        setInterfaceScale(_appearance->settings().interfaceScale() +
                          (direction < 0 ? -interfaceScaleStep : interfaceScaleStep));
    }
}

void AppearanceSettingsViewModel::setReduceTransparency(bool value) {
    AppAppearanceSettings::Changes changes{.reduceTransparency = value};
    // Both fields travel in one update, so the holder is not handed a state with reduced
    // transparency and the glass style in between. Turning the option off leaves the style alone;
    // the earlier one is not remembered.
    if (value) {
        changes.surfaceStyle = AppSurfaceStyle::expressive;
    }
    update(changes);
}

void AppearanceSettingsViewModel::reset() {
    if (_appearance) {
        _appearance->update(AppAppearanceSettings());
    }
}
