#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads the lines a yt-dlp download run prints: the progress lines (our "KOVRA_PROGRESS:" marker
// or yt-dlp's own "[download]  42.0%" lines), the final path after "KOVRA_FILE:" and the
// "[download] Destination:" line that names the file being written.
namespace YtDlpOutputParser {

inline constexpr auto kProgressMarker = "KOVRA_PROGRESS:";
inline constexpr auto kFileMarker = "KOVRA_FILE:";

// The percentage of a progress line, held to 0 to 100; 0 when the number cannot be read. None
// for other lines.
std::optional<double> progress(const QString& line);
// The path of a "KOVRA_FILE:" line: the rest decoded as a JSON string, or, when it is not one,
// the rest with its double quotes removed. None for other lines.
std::optional<QString> finalPath(const QString& line);
// The path of a "[download] Destination:" line.
std::optional<QString> destination(const QString& line);

}  // namespace YtDlpOutputParser

// The last lines yt-dlp wrote to standard error, oldest first; they become the failure text.
class StandardErrorTail {
public:
    static constexpr qsizetype kMaxLines = 80;

    void append(const QString& line);
    const QStringList& lines() const { return _lines; }
    QString text() const { return _lines.join(QLatin1Char('\n')); }

private:
    QStringList _lines;
};

// Splits a child's output, arriving in arbitrary chunks, into whole lines (without "\r\n" or
// "\n"), decoded from the local 8-bit encoding (UTF-8 on Linux). A line longer than
// kMaxLineBytes is cut to its first kMaxLineBytes bytes and the rest of it is dropped as it
// arrives, so a stream without line breaks never grows the buffer beyond that.
class OutputLineBuffer {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    QStringList take(const QByteArray& chunk);
    // What is left after the stream ended: the last line, when it had no line break.
    QStringList finish();

private:
    QByteArray _pending;
    bool _pendingCut = false;  // the pending line has reached the limit; its rest is dropped
};
