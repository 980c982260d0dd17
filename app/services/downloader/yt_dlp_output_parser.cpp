/*
 * Turns yt-dlp's raw output into lines and picks progress and file paths out of them.
 * OutputLineBuffer joins chunks into lines; the parser functions each test one line and give
 * nothing when it is of another kind. Only the two classes hold state: the unfinished line, and
 * the recent error lines.
 */
#include "services/downloader/yt_dlp_output_parser.h"

#include "shared/utils/bounded_json.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace YtDlpOutputParser {

std::optional<double> progress(const QString& line) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:KOVRA_PROGRESS:\s*|\[download\]\s+)(\d+\.?\d*)%)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // An overflowing number yields infinity with ok false, so this test must come before ok is
    // looked at, or the result would be 0.
    if (std::isinf(value)) {
        return 100.0;  // more digits than a double holds
    }
    return ok ? std::clamp(value, 0.0, 100.0) : 0.0;
}

std::optional<QString> finalPath(const QString& line) {
    const QLatin1String marker(kFileMarker);
    if (!line.startsWith(marker)) {
        return std::nullopt;
    }
    const QString rest = line.mid(marker.size()).trimmed();
    const nlohmann::json decoded = BoundedJson::parseOrDiscarded<nlohmann::json>(rest.toUtf8());
    if (decoded.is_string()) {
        return QString::fromStdString(decoded.get<std::string>());
    }
    return QString(rest).remove(QLatin1Char('"'));
}

std::optional<QString> destination(const QString& line) {
    static const QRegularExpression pattern(QStringLiteral(R"(\[download\] Destination: (.+))"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

}  // namespace YtDlpOutputParser

void StandardErrorTail::append(const QString& line) {
    _lines.append(line);
    if (_lines.size() > kMaxLines) {
        _lines.removeFirst();
    }
}

QStringList OutputLineBuffer::take(const QByteArray& chunk) {
    QStringList lines;
    qsizetype start = 0;
    while (start <= chunk.size()) {
        const qsizetype end = chunk.indexOf('\n', start);
        const qsizetype stop = end < 0 ? chunk.size() : end;
        if (!_pendingCut) {
            // Takes only what still fits: with 65530 bytes pending, a 10-byte piece adds 6 and
            // sets _pendingCut.
            _pending += chunk.mid(start, std::min(stop - start, kMaxLineBytes - _pending.size()));
            _pendingCut = _pending.size() >= kMaxLineBytes && stop - start > 0;
        }
        if (end < 0) {
            break;
        }
        // Checked on the joined line, because "\r" may have ended one chunk and "\n" begun the
        // next.
        if (_pending.endsWith('\r')) {
            _pending.chop(1);
        }
        // Decoding waits for the whole line, so a multi-byte character split between chunks stays
        // intact.
        lines << QString::fromLocal8Bit(_pending);
        _pending.clear();
        _pendingCut = false;
        start = end + 1;
    }
    return lines;
}

QStringList OutputLineBuffer::finish() {
    // The added line break closes the pending line; with nothing pending it yields one empty line,
    // which is discarded.
    QStringList lines = take("\n");
    if (lines.size() == 1 && lines.first().isEmpty()) {
        lines.clear();
    }
    return lines;
}
