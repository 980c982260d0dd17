#include "system_fonts.h"

#include <qpa/qplatformfontdatabase.h>

void reloadSystemFonts() {
    // Drops what the font database and its caches know; the next use reads the system's fonts
    // again and registers the application's own fonts anew.
    QPlatformFontDatabase::repopulateFontDatabase();
}
