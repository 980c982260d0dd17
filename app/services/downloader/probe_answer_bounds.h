#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// What the link probe keeps of one answer of yt-dlp. yt-dlp repeats whatever the page says, and a
// hostile page can say a great deal: a title of millions of characters, a million formats, an
// error text of a hundred megabytes, each of which the screens, the history and the log would
// then carry. Real answers lie far within these bounds.
namespace ProbeAnswerBounds {

// yt-dlp's whole output (both streams) of one probe.
inline constexpr qint64 maxOutputBytes = 64 * 1024 * 1024;
// Characters of a title.
inline constexpr qsizetype maxTitleLength = 1000;
// Formats of one entry.
inline constexpr std::size_t maxFormats = 1000;
// Characters of the error text a failed probe reports.
inline constexpr qsizetype maxErrorLength = 16000;

// Cuts the titles (the answer's and its entries') and the format lists of `answer` to the bounds;
// a cut title ends with "…". Gives one sentence per cut, for the log.
QStringList apply(nlohmann::ordered_json& answer);

// `text` within maxErrorLength: its end, where yt-dlp states why it failed, after a line that
// says how much was cut; `text` itself when it fits.
QString errorText(const QString& text);

}  // namespace ProbeAnswerBounds
