#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Keeps credentials off yt-dlp's command line, which every local user can read (on Linux in
// /proc/PID/cmdline): the options that carry one (a password, a user name, a proxy address with
// user information, an authorization or cookie header) go into a configuration file only the
// user can read, and the command line names that file with "--config-locations" instead. The
// file goes when this object does, and what a killed program left goes at the next start.
class YtDlpCredentialFile {
public:
    YtDlpCredentialFile() = default;
    ~YtDlpCredentialFile();
    YtDlpCredentialFile(const YtDlpCredentialFile&) = delete;
    YtDlpCredentialFile& operator=(const YtDlpCredentialFile&) = delete;

    // `args` with every option that carries a credential moved into a new file (0600 in a 0700
    // folder) and "--config-locations" with that file where the first of them stood; `args`
    // unchanged when they carry none. Throws FileSystemError when the file cannot be written.
    QStringList protect(const QStringList& args);
    // The file written by protect, while it exists.
    const std::optional<QString>& path() const { return _path; }

    struct Split {
        QStringList visible;
        // Option and value pairs, each option in its long form without "=".
        QStringList secret;
        // Where the first secret option stood in `visible`; -1 when there is none.
        qsizetype firstSecretAt = -1;
    };
    // Sorts a command line into what may stay on it and the options that carry credentials
    // (given as "--option value" or "--option=value"). A value is told from an option by its
    // place only, as yt-dlp's own parser does for the options the application uses.
    static Split split(const QStringList& args);
    // A configuration text from which yt-dlp reads `options` back exactly: yt-dlp splits its
    // configuration files as a POSIX shell would (comments included), so every element is
    // single-quoted on a line of its own, after a line that declares the text UTF-8.
    static QByteArray configText(const QStringList& options);
    // Where that folder may stand, in order of preference.
    static QStringList folderCandidates();
    // The private folder the files are written to (made when missing; the first candidate that
    // is, or can be made, the user's own).
    static QString folder();
    // Empties that folder: a file outlives its run when the program is killed, and would keep a
    // password on disk until the next run's file replaced nothing. Called at start, before any
    // run; never fails outward (a failure is logged).
    static void removeLeftovers();

private:
    std::optional<QString> _path;
};
