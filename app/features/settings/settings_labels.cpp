/*
 * Turns a stored setting's enum value into its English text. Each function keeps a constant table
 * in the numeric order of its enum and passes it with the value to one bounds-checked lookup. The
 * position in the table is the only link between the two, so an enumerator that is added, removed
 * or moved needs the same change here; the compiler does not compare them.
 */
#include "features/settings/settings_labels.h"

#include <array>

namespace settings_labels {

namespace {

// N is deduced from the table, so the bound follows its length. With the 4 theme modes, 3 gives
// "System Default", while 4 or -1 gives a null QString instead of a read outside the array.
template <std::size_t N>
QString labelAt(const std::array<const char*, N>& labels, int index) {
    return index >= 0 && index < int(N) ? QString::fromUtf8(labels[std::size_t(index)]) : QString();
}

}  // namespace

QString themeMode(AppThemeMode mode) {
    static constexpr std::array<const char*, 4> labels{"Light", "Dark", "Dark AMOLED", "System Default"};
    return labelAt(labels, int(mode));
}

QString themeColor(AppThemeColor color) {
    // The size is written out: with fewer than 12 texts the rest would be null pointers and show
    // as empty labels, with more the table would not compile.
    static constexpr std::array<const char*, 12> labels{"Material You", "Violet",       "Ocean Blue",   "Teal",
                                                        "Forest Green", "Orange",       "Rose Pink",    "Red",
                                                        "Indigo",       "Ocean sunset", "Forest berry", "Aurora"};
    return labelAt(labels, int(color));
}

QString surfaceStyle(AppSurfaceStyle style) {
    static constexpr std::array<const char*, 2> labels{"Material Expressive", "Liquid Glass (Beta)"};
    return labelAt(labels, int(style));
}

QString logLevel(LogLevel level) {
    static constexpr std::array<const char*, 6> labels{"TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL"};
    return labelAt(labels, int(level));
}

QString deletePreference(DeletePreference preference) {
    static constexpr std::array<const char*, 4> labels{"Always ask", "Remove from list only", "Delete file only",
                                                       "Delete both"};
    return labelAt(labels, int(preference));
}

// Value 2 is "Delete file only" in deletePreference and "Only delete the downloaded file" here, so
// the two tables must keep one order.
QString deletePreferenceDescription(DeletePreference preference) {
    static constexpr std::array<const char*, 4> labels{
        "Ask every time what to delete", "Only remove from download history", "Only delete the downloaded file",
        "Remove from list and delete file"};
    return labelAt(labels, int(preference));
}

QString closeBehavior(WindowsCloseBehavior behavior) {
    static constexpr std::array<const char*, 3> labels{"Ask every time", "Minimize to system tray", "Exit Tavrane"};
    return labelAt(labels, int(behavior));
}

QString closeBehaviorDescription(WindowsCloseBehavior behavior) {
    static constexpr std::array<const char*, 3> labels{"Show the close dialog and let me choose each time.",
                                                       "Keep downloads running and hide Tavrane in the tray.",
                                                       "Close the application completely when the window is closed."};
    return labelAt(labels, int(behavior));
}

}  // namespace settings_labels
