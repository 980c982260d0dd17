/*
 * Chooses a friendly text for a failure by searching its message for known phrases. An exception
 * is first turned into text by rawText; fromText then looks for an option yt-dlp refused, and
 * after that walks an ordered table whose first matching row wins. The sign-in and retry questions
 * use phrase lists of their own but read the same reduced, lower-cased text as the table. The
 * tables are built once on first use and are constant afterwards, so calls share no changing
 * state.
 */
#include "services/downloader/download_error_mapper.h"

#include "services/downloader/engine_exceptions.h"
#include "shared/log/app_logger.h"

#include "corvane/channel_error.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

// The network layer's own word for a host it could not look up ("Host www.youtube.com not
// found"), as the YouTube.js route reports it: the same failure as yt-dlp's "name or service not
// known".
bool namesAnUnknownHost(const QString& lowered) {
    static const QRegularExpression unknownHost(QStringLiteral("\\bhost \\S+ not found\\b"));
    return unknownHost.match(lowered).hasMatch();
}

// A row applies when its text holds at least one of the phrases, or when the extra test says so.
// Phrases must be in lower case, since the text they are compared with has been lowered and the
// comparison is exact.
struct MappingRow {
    QStringList phrases;
    FriendlyDownloadError error;
    // A test beside the phrases, for a failure no fixed phrase names.
    bool (*alsoMatches)(const QString& lowered) = nullptr;
};

// The order of the rows is part of their meaning, as one message can hold phrases of several.
// "unable to download webpage: http error 429: too many requests" fits both the rate-limit row and
// the network row, and gets the rate-limit text only because that row stands first. Before adding
// or moving a row, check which later rows its phrases would hide. The size in the array type has
// to follow the number of rows.
const std::array<MappingRow, 18>& mappingRows() {
    static const std::array<MappingRow, 18> rows{{
        // The queue could not record the download's turn: the database's own words that follow
        // ("access permission denied") must not pass for a failure of the download folder.
        {{QStringLiteral("could not be recorded")},
         {QStringLiteral("The download could not be recorded"),
          QStringLiteral("Tavrane could not write to its download history."),
          QStringLiteral("Close other programs that may be using it, check the disk, then retry.")}},
        {{QStringLiteral("spotify match unavailable")},
         {QStringLiteral("No matching audio source was found"),
          QStringLiteral("Spotify metadata loaded, but no playable match was found."),
          QStringLiteral("Try another track or paste a direct YouTube link.")}},
        {{QStringLiteral("ffmpeg not found"), QStringLiteral("ffprobe not found"), QStringLiteral("ffmpeg-location"),
          QStringLiteral("unable to find ffmpeg")},
         {QStringLiteral("Media tools are unavailable"), QStringLiteral("FFmpeg or FFprobe could not be started."),
          QStringLiteral("Open Settings \u203A Tools and repair or update FFmpeg.")}},
        {{QStringLiteral("requested format is not available"), QStringLiteral("format not available"),
          QStringLiteral("no video formats found")},
         {QStringLiteral("That quality is no longer available"),
          QStringLiteral("The source changed its available streams."),
          QStringLiteral("Inspect the link again and choose another format.")}},
        {{QStringLiteral("sign in to confirm"), QStringLiteral("login required"), QStringLiteral("cookies are needed"),
          QStringLiteral("use --cookies"), QStringLiteral("authentication required"), QStringLiteral("not a bot")},
         {QStringLiteral("YouTube sign-in is required"),
          QStringLiteral("YouTube rejected anonymous access or requested a bot check."),
          QStringLiteral("Connect or refresh a YouTube account, then retry.")}},
        // A page that answers 404 or 410 is gone, not out of reach: this row comes before the
        // network row, whose "unable to download webpage" begins the same line.
        {{QStringLiteral("private video"), QStringLiteral("video unavailable"),
          QStringLiteral("content is unavailable"), QStringLiteral("this video has been removed"),
          QStringLiteral("http error 404"), QStringLiteral("http error 410")},
         {QStringLiteral("Media is unavailable"),
          QStringLiteral("It may be private, deleted, age-restricted, or restricted."),
          QStringLiteral("Check the link and your access to the source website.")}},
        {{QStringLiteral("unsupported url"), QStringLiteral("no suitable extractor"),
          QStringLiteral("is not a valid url")},
         {QStringLiteral("This link is not supported"), QStringLiteral("yt-dlp could not recognize the address."),
          QStringLiteral("Paste the direct page URL and update yt-dlp if needed.")}},
        {{QStringLiteral("http error 429"), QStringLiteral("too many requests")},
         {QStringLiteral("The website is rate-limiting requests"),
          QStringLiteral("Too many requests were sent from this connection."),
          QStringLiteral("Wait a few minutes, reduce concurrency, then retry.")}},
        {{QStringLiteral("http error 403"), QStringLiteral("forbidden"), QStringLiteral("access denied")},
         {QStringLiteral("The website blocked this request"),
          QStringLiteral("Access was refused by the source server."),
          QStringLiteral("Refresh cookies, disable the proxy, or retry later.")}},
        {{QStringLiteral("geo restriction"), QStringLiteral("not available in your country"),
          QStringLiteral("not available in your region")},
         {QStringLiteral("Region restriction"), QStringLiteral("This media is not available from your current region."),
          QStringLiteral("Use a permitted connection or another source.")}},
        // Before the rows of the system's reasons the listing's text carries ("Permission denied").
        {{QStringLiteral("could not list the folder")},
         {QStringLiteral("The download folder could not be read"),
          QStringLiteral("Tavrane could not list the files in the download folder, so it stopped."),
          QStringLiteral("Check the folder and the disk it is on, then retry.")}},
        {{QStringLiteral("no space left"), QStringLiteral("disk full"), QStringLiteral("not enough space")},
         {QStringLiteral("Storage is full"), QStringLiteral("There is not enough free space to finish the download."),
          QStringLiteral("Free some storage or choose another download folder.")}},
        {{QStringLiteral("permission denied"), QStringLiteral("operation not permitted"),
          QStringLiteral("read-only file system")},
         {QStringLiteral("Folder access was denied"),
          QStringLiteral("Tavrane could not write to the selected location."),
          QStringLiteral("Restore the default download folder or grant access.")}},
        {{QStringLiteral("unable to download webpage"), QStringLiteral("temporary failure in name resolution"),
          QStringLiteral("name or service not known"), QStringLiteral("connection timed out"),
          QStringLiteral("connection reset"), QStringLiteral("network is unreachable"),
          QStringLiteral("socketexception")},
         {QStringLiteral("Network connection failed"), QStringLiteral("Tavrane could not reach the source website."),
          QStringLiteral("Check the internet, proxy, VPN, and firewall, then retry.")},
         &namesAnUnknownHost},
        {{QStringLiteral("postprocessing"), QStringLiteral("post-processing"), QStringLiteral("merger"),
          QStringLiteral("merge failed")},
         {QStringLiteral("Audio and video could not be combined"),
          QStringLiteral("The streams downloaded, but post-processing failed."),
          QStringLiteral("Repair FFmpeg or choose a ready-to-play format.")}},
        {{QStringLiteral("belongs to another download")},
         {QStringLiteral("The file belongs to another download"),
          QStringLiteral("Another download in the list already saved its file under this name."),
          QStringLiteral("Inspect the link again and download another copy.")}},
        {{QStringLiteral("already in the download folder")},
         {QStringLiteral("A file of this name is already in the download folder"),
          QStringLiteral("This download did not make it, so Tavrane left it as it is."),
          QStringLiteral("Move or rename that file and retry, or inspect the link again and download another copy.")}},
        {{QStringLiteral("did not produce a media file")},
         {QStringLiteral("The finished file was not found"),
          QStringLiteral("yt-dlp ended without naming a file this download made."),
          QStringLiteral("Retry once, then update yt-dlp and review the app log.")}},
    }};
    return rows;
}

// yt-dlp refuses an option of the settings before it reaches any site, and says why on the line
// "yt-dlp: error: ..." after its usage line. That reason, as yt-dlp words it; none for other
// failures.
std::optional<QString> refusedOption(const QString& text) {
    // The multiline option lets ^ and $ match at line ends, so the refusal is found below the
    // usage lines and the capture stops with its own line. The pattern is case-sensitive: "ERROR:"
    // lines of a run that did start are not taken for a refusal.
    static const QRegularExpression refusal(QStringLiteral("^\\s*yt-dlp(?:\\.exe)?: error: (.+)$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = refusal.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QString reason = match.captured(1).trimmed();
    // The reason is shown as a sentence, so a missing full stop is added: "no such option: --foo"
    // becomes "no such option: --foo.", while a reason that already ends in one keeps it single.
    if (!reason.endsWith(QLatin1Char('.'))) {
        reason += QLatin1Char('.');
    }
    return reason;
}

// The answer when no row fits, which includes an empty text and therefore also a null exception
// pointer.
const FriendlyDownloadError& unexpectedError() {
    static const FriendlyDownloadError error(
        QStringLiteral("Download could not be completed"),
        QStringLiteral("The source or download engine returned an unexpected error."),
        QStringLiteral("Retry once, then update yt-dlp and review the app log."));
    return error;
}

// These decide whether a failure counts as a sign-in problem, while the sign-in row of the table
// decides the text shown; a phrase added to one is not added to the other. The bot check is listed
// with both the curly and the straight apostrophe because the comparison is exact; the table's
// shorter "not a bot" covers both.
const QStringList& signInPhrases() {
    static const QStringList phrases{
        QStringLiteral("sign in to confirm"),       QStringLiteral("confirm you\u2019re not a bot"),
        QStringLiteral("confirm you're not a bot"), QStringLiteral("login required"),
        QStringLiteral("cookies are needed"),       QStringLiteral("use --cookies"),
        QStringLiteral("authentication required"),
    };
    return phrases;
}

const QStringList& localFailurePhrases() {
    static const QStringList phrases{
        QStringLiteral("cancelled"),
        QStringLiteral("canceled"),
        QStringLiteral("permission denied"),
        QStringLiteral("access is denied"),
        QStringLiteral("no space left"),
        QStringLiteral("disk full"),
        QStringLiteral("disk quota exceeded"),
        QStringLiteral("errno 28"),
        QStringLiteral("read-only file system"),
        QStringLiteral("input/output error"),
        QStringLiteral("ffmpeg"),
        QStringLiteral("ffprobe"),
        QStringLiteral("postprocessing"),
        QStringLiteral("post-processing"),
        QStringLiteral("merge failed"),
        QStringLiteral("unable to move file"),
        QStringLiteral("unable to rename file"),
        QStringLiteral("unable to open for writing"),
        QStringLiteral("file name too long"),
        QStringLiteral("file exists"),
    };
    return phrases;
}

// yt-dlp states the reason a run failed on its closing "ERROR:" lines; warnings printed earlier
// in the same output (a missing ffmpeg, a sign-in hint) must not decide anything. A text without
// such lines is read whole. Lower-cased; every question of the mapper reads this one text.
QString decisiveText(const QString& text) {
    // For "WARNING: ffmpeg not found" followed by "ERROR: HTTP Error 403: Forbidden" only the
    // second line is kept, so the result is the blocked-request text and not the one about media
    // tools.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("ERROR:"))) {
            lines << trimmed;
        }
    }
    // Lowering comes last because the "ERROR:" prefix is tested in capitals. The line breaks put
    // back between the kept lines stop a phrase from matching across the end of one and the start
    // of the next.
    return (lines.isEmpty() ? text : lines.join(QLatin1Char('\n'))).toLower();
}

// An exception_ptr can be looked into only by rethrowing it, so the question is asked inside the
// handler, while the exception is alive. A null pointer, or something thrown that is not a
// std::exception, answers false.
template <typename Question>
bool ask(const std::exception_ptr& error, Question question) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        return question(e);
    } catch (...) {
    }
    return false;
}

}  // namespace

FriendlyDownloadError DownloadErrorMapper::from(const std::exception& error) {
    return fromText(rawText(error));
}

// A null pointer gives an empty text here and so ends in the unexpected error; it does not throw.
FriendlyDownloadError DownloadErrorMapper::from(const std::exception_ptr& error) {
    return fromText(rawText(error));
}

FriendlyDownloadError DownloadErrorMapper::fromText(const QString& text) {
    // This must read the text as it came: decisiveText would lower-case the reason, which is shown
    // to the user as yt-dlp worded it. It also comes before the table, so that a word in the
    // refused option cannot pick an unrelated row.
    if (const std::optional<QString> reason = refusedOption(text)) {
        return FriendlyDownloadError(
            QStringLiteral("yt-dlp refused a setting"), *reason,
            QStringLiteral("Correct it in Settings \u203A Quick presets & yt-dlp, then retry."));
    }
    const QString lowered = decisiveText(text);
    for (const MappingRow& row : mappingRows()) {
        // Most rows leave the extra test null, so the pointer is checked before the call.
        if (containsAny(lowered, row.phrases) || (row.alsoMatches && row.alsoMatches(lowered))) {
            return row.error;
        }
    }
    return unexpectedError();
}

// The text form is the log's: an exception's message, "unknown error" for anything else. A
// plug-in's channel error reads as its code, message and details, each after a space.
QString DownloadErrorMapper::rawText(const std::exception& error) {
    // The code and the details are included so that a phrase in either can pick a row, not just
    // one in the message. The spaces keep the end of one part from running into the start of the
    // next.
    if (const auto* channel = dynamic_cast<const corvane::ChannelError*>(&error)) {
        return channel->code() + QLatin1Char(' ') + channel->message() + QLatin1Char(' ') + channel->details();
    }
    return AppLogger::describe(error);
}

QString DownloadErrorMapper::rawText(const std::exception_ptr& error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        // Handing over to the other overload gives a channel error held in a pointer the same text
        // as one passed by reference.
        return rawText(e);
    } catch (...) {
        return AppLogger::describe(error);
    }
    return {};
}

// Since the decisive text is used, a sign-in hint printed only as a warning does not count once
// the output has an "ERROR:" line.
bool DownloadErrorMapper::isYouTubeAuthenticationError(const std::exception& error) {
    return containsAny(decisiveText(rawText(error)), signInPhrases());
}

bool DownloadErrorMapper::isYouTubeAuthenticationError(const std::exception_ptr& error) {
    return ask(error, [](const std::exception& e) { return isYouTubeAuthenticationError(e); });
}

bool DownloadErrorMapper::isRetryableWithYoutubeJs(const std::exception& error) {
    // Only a failure of the yt-dlp run itself qualifies; with another exception type the cast
    // gives null and the answer is no. "ERROR: HTTP Error 403: Forbidden" is worth the second
    // route, "ERROR: Postprocessing: Conversion failed!" is not.
    const auto* failure = dynamic_cast<const YtDlpDownloadFailure*>(&error);
    return failure && !containsAny(decisiveText(failure->message()), localFailurePhrases());
}

bool DownloadErrorMapper::isRetryableWithYoutubeJs(const std::exception_ptr& error) {
    return ask(error, [](const std::exception& e) { return isRetryableWithYoutubeJs(e); });
}

// An empty list matches nothing, but an empty phrase would match every text, so none may enter the
// lists. Matches can also begin or end inside a longer word.
bool DownloadErrorMapper::containsAny(const QString& text, const QStringList& phrases) {
    for (const QString& phrase : phrases) {
        if (text.contains(phrase)) {
            return true;
        }
    }
    return false;
}
