// The mapping from stored options to yt-dlp command-line arguments. Values are passed exactly as
// stored (a text of blanks counts as set); only the runtime path is trimmed. Each option and each
// value is one list element, so nothing here is ever parsed by a shell.

#include "shared/models/yt_dlp_settings.h"

namespace {

// Option and value are added or left out together; an option left without its value would make
// yt-dlp take the next list element as the value.
void addText(QStringList& args, const char* option, const QString& value) {
    if (!value.isEmpty()) {
        args << QString::fromLatin1(option) << value;
    }
}

// A number has no "not set" state: 0 is passed like any other value, so retries of 0 gives "-R",
// "0". Callers that want to omit a number test it first.
void addNumber(QStringList& args, const char* option, qint64 value) {
    args << QString::fromLatin1(option) << QString::number(value);
}

void addFlag(QStringList& args, const char* option, bool on) {
    if (on) {
        args << QString::fromLatin1(option);
    }
}

}  // namespace

// With "auto" the choice is left to yt-dlp and a stored path has no effect. Otherwise
// --no-js-runtimes must come first, since it clears the runtimes enabled so far, and then exactly
// one is enabled: "node" with the path " /opt/node " becomes "node:/opt/node", and with a blank
// path just "node".
void YtDlpSettings::appendScriptArgs(QStringList& args) const {
    if (_jsRuntime != QStringLiteral("auto")) {
        const QString path = _jsRuntimePath.trimmed();
        args << QStringLiteral("--no-js-runtimes") << QStringLiteral("--js-runtimes")
             << (path.isEmpty() ? _jsRuntime : _jsRuntime + QLatin1Char(':') + path);
    }
    if (_allowRemoteComponents) {
        args << QStringLiteral("--remote-components") << QStringLiteral("ejs:github");
    }
}

void YtDlpSettings::appendConnectionArgs(QStringList& args) const {
    addText(args, "--proxy", _proxy);
    addNumber(args, "--socket-timeout", _socketTimeout);
    addText(args, "--source-address", _sourceAddress);
    // The two switches exclude each other, so IPv4 wins when both are stored as true.
    if (_forceIpv4) {
        args << QStringLiteral("-4");
    } else if (_forceIpv6) {
        args << QStringLiteral("-6");
    }
}

QStringList YtDlpSettings::toYtDlpArgs() const {
    // Keeps yt-dlp's configuration files from adding options, so that the run depends on this list
    // and on what the caller appends.
    QStringList args{QStringLiteral("--ignore-config")};
    // An absent format id and an empty one both leave out -f.
    if (_selectedFormatId) {
        addText(args, "-f", *_selectedFormatId);
    }
    appendScriptArgs(args);
    // One fragment at a time is what yt-dlp does without -N, so 1 and anything below it add
    // nothing.
    if (_concurrentFragments > 1) {
        addNumber(args, "-N", _concurrentFragments);
    }
    addNumber(args, "-R", _retries);
    // Left out at 10, the field's default; any other number, 0 included, is passed. The file
    // access retries below work the same way with 3.
    if (_fragmentRetries != 10) {
        addNumber(args, "--fragment-retries", _fragmentRetries);
    }
    if (_fileAccessRetries != 3) {
        addNumber(args, "--file-access-retries", _fileAccessRetries);
    }
    addNumber(args, "--extractor-retries", _extractorRetries);
    addFlag(args, "--check-formats", _checkFormats);
    addFlag(args, "--hls-use-mpegts", _hlsUseMpegTs);
    addText(args, "-r", _rateLimit);
    addText(args, "--throttled-rate", _throttledRate);
    addText(args, "--buffer-size", _bufferSize);
    addText(args, "--http-chunk-size", _httpChunkSize);
    if (_useAria2c) {
        args << QStringLiteral("--downloader") << QStringLiteral("aria2c") << QStringLiteral("--downloader-args")
             << QStringLiteral("aria2c:\"-x 16 -s 16 -k 1M\"");
    }
    appendConnectionArgs(args);
    addFlag(args, "-v", _verbose);
    addText(args, "--user-agent", _userAgent);
    // yt-dlp accepts a maximum only along with a minimum, so a lone maximum is dropped: "" and
    // "10" add nothing, "5" and "" add only the minimum.
    if (!_minSleepInterval.isEmpty()) {
        addText(args, "--min-sleep-interval", _minSleepInterval);
        addText(args, "--max-sleep-interval", _maxSleepInterval);
    }
    addText(args, "--retry-sleep", _retrySleep);
    addText(args, "--sleep-requests", _sleepRequests);
    addText(args, "--sleep-subtitles", _sleepSubtitles);
    addText(args, "--extractor-args", _extractorArgs);
    addText(args, "--impersonate", _impersonateTarget);
    addFlag(args, "--live-from-start", _liveFromStart);
    addText(args, "--wait-for-video", _waitForVideo);
    // Added to every run whatever the option set holds: stored fields such as continueDownload,
    // overwriteFiles and embedMetadata are not consulted here.
    args << QStringLiteral("--continue") << QStringLiteral("--no-overwrites") << QStringLiteral("--embed-metadata")
         << QStringLiteral("--no-color");
    return args;
}

// Shares the script and connection parts with the download list, so a probe reaches the site in
// the same way as the download. The chosen format, the transfer limits and the file options are
// left out.
QStringList YtDlpSettings::toExtractionArgs() const {
    QStringList args{QStringLiteral("--ignore-config"), QStringLiteral("--no-color")};
    appendScriptArgs(args);
    addNumber(args, "--extractor-retries", _extractorRetries);
    addFlag(args, "--check-formats", _checkFormats);
    appendConnectionArgs(args);
    addText(args, "--retry-sleep", _retrySleep);
    addText(args, "--sleep-requests", _sleepRequests);
    addText(args, "--user-agent", _userAgent);
    addText(args, "--extractor-args", _extractorArgs);
    addText(args, "--impersonate", _impersonateTarget);
    addFlag(args, "--live-from-start", _liveFromStart);
    addText(args, "--wait-for-video", _waitForVideo);
    return args;
}
