#pragma once

#include "core/theme/color/color_roles.h"

#include <QPalette>

// The colour roles as a palette for Qt's own widgets (the file dialog shown where the desktop
// offers none), so that they look like the interface around them, light or dark.
QPalette widgetPalette(const ColorRoles& colors);
