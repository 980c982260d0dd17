#include "services/downloader/yt_dlp_output_parser.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace YtDlpOutputParser {

std::optional<double> progress(const QString& line) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(?:KOVRA_PROGRESS:\s*|\[download\]\s+)(\d+\.?\d*)%)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<QString> finalPath(const QString& line) {
    const QLatin1String marker(kFileMarker);
    if (!line.startsWith(marker)) {
        return std::nullopt;
    }
    const QString rest = line.mid(marker.size()).trimmed();
    const nlohmann::json decoded = nlohmann::json::parse(rest.toStdString(), nullptr, false);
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
    _pending += chunk;
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = _pending.indexOf('\n'); end >= 0; end = _pending.indexOf('\n', start)) {
        qsizetype length = end - start;
        if (length > 0 && _pending.at(end - 1) == '\r') {
            --length;
        }
        lines << QString::fromLocal8Bit(_pending.constData() + start, length);
        start = end + 1;
    }
    _pending.remove(0, start);
    return lines;
}

QStringList OutputLineBuffer::finish() {
    QStringList lines = take("\n");
    if (lines.size() == 1 && lines.first().isEmpty()) {
        lines.clear();
    }
    _pending.clear();
    return lines;
}
