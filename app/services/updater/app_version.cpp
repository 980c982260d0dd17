/*
 * Turns a version text into four integers and compares two of them from the left, so "1.10.0" is
 * newer than "1.9.9" although it sorts lower as text; equal numbers are not newer.
 */
#include "services/updater/app_version.h"

#include <QRegularExpression>
#include <QStringList>

namespace AppVersion {

std::array<qint64, 4> numeric(const QString& text) {
    static const QRegularExpression suffix(QStringLiteral("[-+]"));
    const QString core = text.section(suffix, 0, 0);
    const QStringList parts = core.split(QLatin1Char('.'));
    std::array<qint64, 4> numbers{0, 0, 0, 0};
    for (qsizetype i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const qint64 value = parts[i].toLongLong(&ok);
        // Overflow also clears `ok`, so a part too large for 64 bits counts as 0.
        numbers[static_cast<size_t>(i)] = ok ? value : 0;
    }
    return numbers;
}

bool isNewer(const QString& candidate, const QString& current) {
    return numeric(candidate) > numeric(current);
}

}  // namespace AppVersion
