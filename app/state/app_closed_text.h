#pragma once

#include <QString>

// What a download the program ended before it finished says, whether the program stopped it
// on its way out or found it unfinished at the next start.
inline const QString& appClosedText() {
    static const QString text = QStringLiteral("The app closed before this download finished. Tap Retry to continue.");
    return text;
}
