#pragma once

#include "core/theme/color/dynamic_scheme.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The namespace carries the enumeration's meta-object, so that QML reads the values as
// `AppThemeVariant.AppThemeVariant.vibrant` instead of bare numbers.
namespace AppThemeVariantEnum {
Q_NAMESPACE
QML_NAMED_ELEMENT(AppThemeVariant)

// How the seed colour is spread over the scheme; stored by value name.
enum class AppThemeVariant { defaultVariant, vibrant, expressive, fidelity, content, neutral, monochrome };
Q_ENUM_NS(AppThemeVariant)

}  // namespace AppThemeVariantEnum

using AppThemeVariant = AppThemeVariantEnum::AppThemeVariant;

SchemeVariant schemeVariantOf(AppThemeVariant variant);
QString toStorageString(AppThemeVariant variant);
// The variant whose name is exactly `name`; `defaultVariant` for anything else.
AppThemeVariant themeVariantFromStorage(const QString& name);
