#pragma once

#include "core/theme/theme_inputs.h"

#include <QString>

// The look the window's first frame is drawn with: the theme mode, colour and variant as the
// preference file at `path` holds them, read straight from the file before the store is opened
// (which waits for that frame), so that a dark-theme user never sees a light window first.
// Anything unreadable (no file, a file far larger than the store ever writes, a document that is
// not an object, a value of another kind) leaves the defaults, as the store's own readers do.
namespace first_frame_look {

ThemeInputs read(const QString& path);
// From the preference file in its place; the defaults when its folder cannot be named (the
// store's opening reports that).
ThemeInputs readStored();

}  // namespace first_frame_look
