#pragma once

#include "core/theme/color/dynamic_scheme.h"

#include <QString>

// How the seed colour is spread over the scheme; stored by value name.
enum class AppThemeVariant { defaultVariant, vibrant, expressive, fidelity, content, neutral, monochrome };

SchemeVariant schemeVariantOf(AppThemeVariant variant);
QString toStorageString(AppThemeVariant variant);
// The variant whose name is exactly `name`; `defaultVariant` for anything else.
AppThemeVariant themeVariantFromStorage(const QString& name);
