/*
 * Trims a yt-dlp argument list to what the release in use knows. fitFor turns the version text
 * into a date through releaseDate, then walks the arguments once, taking first release and value
 * count from gatedOptions and asking takesValue about the rest. Stepping over an option together
 * with its values is what keeps a value from being read as an option. Both tables are constant,
 * and nothing else is kept between calls.
 */
#include "services/downloader/yt_dlp_option_support.h"

#include <QRegularExpression>
#include <QSet>

namespace YtDlpOptionSupport {

// The list is built on the first call and lives on, so fitFor may compare an iterator from one
// call with the end from another. valueCount has to match how the program passes the option, since
// fitFor drops that many arguments along with the name.
const QList<GatedOption>& gatedOptions() {
    static const QList<GatedOption> options{
        // Browser impersonation came with the networking rework.
        {QStringLiteral("--impersonate"), QDate(2024, 4, 9), 1},
        // The JavaScript runtimes for YouTube's challenges, and the solver scripts fetched from
        // outside, came together.
        {QStringLiteral("--js-runtimes"), QDate(2025, 11, 12), 1},
        {QStringLiteral("--no-js-runtimes"), QDate(2025, 11, 12), 0},
        {QStringLiteral("--remote-components"), QDate(2025, 11, 12), 1},
    };
    return options;
}

std::optional<QDate> releaseDate(const QString& version) {
    // The closing group stops a longer number from passing as a day: "2025.11.13.232656" gives 13
    // November 2025, while "2025.11.123" does not match.
    static const QRegularExpression dated(QStringLiteral(R"(^\s*(\d{4})\.(\d{1,2})\.(\d{1,2})(?:\D|$))"));
    const QRegularExpressionMatch match = dated.match(version);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern only counts digits, so "2025.02.30" gets this far and is turned away here.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

namespace {

// The options the program gives yt-dlp that take a value (the gated ones say so themselves).
// Only an argument in option position is an option: the one after such an option is its value,
// whatever it looks like (a user agent may well read "--impersonate").
bool takesValue(const QString& option) {
    // An ungated option that takes a value must be listed, or fitFor would examine its value as an
    // argument in its own right. Matching is exact and keeps case: "-P" and "-p" are separate
    // entries.
    static const QSet<QString> options{
        QStringLiteral("-f"),
        QStringLiteral("-N"),
        QStringLiteral("-R"),
        QStringLiteral("-r"),
        QStringLiteral("-P"),
        QStringLiteral("-o"),
        QStringLiteral("-u"),
        QStringLiteral("-p"),
        QStringLiteral("--retries"),
        QStringLiteral("--fragment-retries"),
        QStringLiteral("--file-access-retries"),
        QStringLiteral("--extractor-retries"),
        QStringLiteral("--throttled-rate"),
        QStringLiteral("--buffer-size"),
        QStringLiteral("--http-chunk-size"),
        QStringLiteral("--downloader"),
        QStringLiteral("--downloader-args"),
        QStringLiteral("--proxy"),
        QStringLiteral("--socket-timeout"),
        QStringLiteral("--source-address"),
        QStringLiteral("--user-agent"),
        QStringLiteral("--add-header"),
        QStringLiteral("--min-sleep-interval"),
        QStringLiteral("--max-sleep-interval"),
        QStringLiteral("--retry-sleep"),
        QStringLiteral("--sleep-requests"),
        QStringLiteral("--sleep-subtitles"),
        QStringLiteral("--extractor-args"),
        QStringLiteral("--wait-for-video"),
        QStringLiteral("--trim-filenames"),
        QStringLiteral("--progress-template"),
        QStringLiteral("--print"),
        QStringLiteral("--ffmpeg-location"),
        QStringLiteral("--convert-thumbnails"),
        QStringLiteral("--cookies"),
        QStringLiteral("--config-locations"),
        QStringLiteral("--load-info-json"),
        QStringLiteral("--playlist-end"),
        QStringLiteral("--sub-langs"),
        QStringLiteral("--sub-format"),
        QStringLiteral("--convert-subs"),
        QStringLiteral("--remux-video"),
        QStringLiteral("--username"),
        QStringLiteral("--password"),
        QStringLiteral("--video-password"),
        QStringLiteral("--ap-username"),
        QStringLiteral("--ap-password"),
        QStringLiteral("--client-certificate-password"),
    };
    return options.contains(option);
}

}  // namespace

FittedArguments fitFor(const QStringList& args, const QString& version) {
    const std::optional<QDate> release = releaseDate(version);
    if (!release) {
        return {args, {}};
    }
    FittedArguments fitted;
    for (qsizetype index = 0; index < args.size(); ++index) {
        const QString& argument = args.at(index);
        const auto gated = std::find_if(gatedOptions().cbegin(), gatedOptions().cend(),
                                        [&argument](const GatedOption& option) { return option.name == argument; });
        const bool isGated = gated != gatedOptions().cend();
        // With version "2024.03.10", the arguments "--user-agent", "--impersonate",
        // "--impersonate", "chrome" keep the first two as option and value; the last two are
        // dropped, and leftOut holds "--impersonate".
        const qsizetype values = isGated ? gated->valueCount : (takesValue(argument) ? 1 : 0);
        if (isGated && *release < gated->firstRelease) {
            if (!fitted.leftOut.contains(gated->name)) {
                fitted.leftOut << gated->name;
            }
        } else {
            // mid stops at the end of the list, so an option whose value is absent is passed on
            // alone.
            fitted.args << args.mid(index, values + 1);
        }
        // Steps over the values, kept or dropped; the loop's own increment then passes the option.
        index += values;
    }
    return fitted;
}

}  // namespace YtDlpOptionSupport
