/*
 * Splits a yt-dlp command line into options that may stay visible and options that carry
 * credentials, and writes the latter to a configuration file that the command line then names. The
 * split decides by option name, and for proxies and headers by the value too. The object remembers
 * the file's path and deletes the file when destroyed, so it has to live as long as yt-dlp may
 * still read its options.
 */
#include "services/downloader/yt_dlp_credential_file.h"

#include "services/cookies/private_folder.h"
#include "shared/log/app_logger.h"
#include "shared/utils/app_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Options whose value is always a credential.
bool alwaysSecret(const QString& option) {
    static const QStringList options{
        QStringLiteral("-u"),
        QStringLiteral("--username"),
        QStringLiteral("-p"),
        QStringLiteral("--password"),
        QStringLiteral("--video-password"),
        QStringLiteral("--ap-username"),
        QStringLiteral("--ap-password"),
        QStringLiteral("--client-certificate-password"),
    };
    return options.contains(option);
}

// The header's name is what stands before the first colon, compared without surrounding spaces or
// case: "Cookie: a=b" gives "cookie" and counts as secret.
bool secretHeader(const QString& header) {
    static const QStringList names{QStringLiteral("authorization"), QStringLiteral("proxy-authorization"),
                                   QStringLiteral("cookie")};
    return names.contains(header.section(QLatin1Char(':'), 0, 0).trimmed().toLower());
}

// The options that split reads together with their value. An option that is secret only for some
// values has to be named both here and in isSecret.
bool takesValue(const QString& option) {
    return alwaysSecret(option) || option == QLatin1String("--proxy") || option == QLatin1String("--add-header");
}

bool isSecret(const QString& option, const QString& value) {
    if (option == QLatin1String("--proxy")) {
        return value.contains(QLatin1Char('@'));  // user information before the host
    }
    if (option == QLatin1String("--add-header")) {
        return secretHeader(value);
    }
    return alwaysSecret(option);
}

// A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
QByteArray singleQuoted(const QString& value) {
    QByteArray quoted = value.toUtf8();
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

}  // namespace

YtDlpCredentialFile::~YtDlpCredentialFile() {
    if (_path) {
        QFile::remove(*_path);
    }
}

// For example, "--newline", "--password=a=b", "-f", "22" gives visible "--newline", "-f", "22",
// secret "--password", "a=b" and firstSecretAt 1. The cut is at the first "=", so a value may
// contain more of them.
YtDlpCredentialFile::Split YtDlpCredentialFile::split(const QStringList& args) {
    Split result;
    const auto keep = [&result](const QString& option, const QString& value) {
        // The number of visible elements so far is the index the first secret option would have
        // had among them.
        if (result.firstSecretAt < 0) {
            result.firstSecretAt = result.visible.size();
        }
        result.secret << option << value;
    };
    for (qsizetype index = 0; index < args.size(); ++index) {
        const QString& arg = args.at(index);
        const qsizetype equals = arg.startsWith(QLatin1String("--")) ? arg.indexOf(QLatin1Char('=')) : -1;
        if (equals > 0 && takesValue(arg.left(equals)) && isSecret(arg.left(equals), arg.mid(equals + 1))) {
            // A credential option that comes last, with no value after it, matches neither branch
            // and stays visible.
            keep(arg.left(equals), arg.mid(equals + 1));
        } else if (takesValue(arg) && index + 1 < args.size() && isSecret(arg, args.at(index + 1))) {
            keep(arg, args.at(index + 1));
            // The value has been taken with its option, so it must not be examined as an argument
            // of its own.
            ++index;
        } else {
            result.visible << arg;
        }
    }
    return result;
}

QByteArray YtDlpCredentialFile::configText(const QStringList& options) {
    QByteArray text = "# coding: utf-8\n";
    for (const QString& option : options) {
        text += singleQuoted(option) + '\n';
    }
    return text;
}

QStringList YtDlpCredentialFile::folderCandidates() {
    return PrivateFolder::candidatesNamed(QStringLiteral("tavrane_yt_dlp_options"));
}

QString YtDlpCredentialFile::folder() {
    // Under a shared name another local user may have taken first: theirs is passed over.
    return PrivateFolder::firstUsable(folderCandidates());
}

void YtDlpCredentialFile::removeLeftovers() {
    try {
        PrivateFolder::empty(folder());
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Could not empty the folder of yt-dlp options files"),
                         AppLogger::describe(error));
    }
}

// Meant for one command line per object: _path holds a single file, the one the destructor
// removes.
QStringList YtDlpCredentialFile::protect(const QStringList& args) {
    Split parts = split(args);
    if (parts.secret.isEmpty()) {
        return args;
    }
    QString where;
    try {
        where = folder();
    } catch (const std::exception& error) {
        // No folder was obtained at this point, so the error names the preferred candidate
        // instead.
        throw FileSystemError(QString::fromUtf8(error.what()), folderCandidates().first());
    }
    QTemporaryFile file(QDir(where).filePath(QStringLiteral("options-XXXXXX.conf")));
    // The file must outlast this local object, because yt-dlp opens it later; removing it is left
    // to this class's destructor.
    file.setAutoRemove(false);
    if (!file.open()) {
        throw FileSystemError(QStringLiteral("Cannot create a yt-dlp options file: ") + file.errorString(), where);
    }
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    // Recorded before the writing, so that the destructor also removes a file whose writing
    // failed.
    _path = path;
    const QByteArray text = configText(parts.secret);
    // The permissions are set before the credentials go in, and the flush makes a failed write
    // show here instead of going unnoticed at close.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(text) != text.size() ||
        !file.flush()) {
        throw FileSystemError(QStringLiteral("Cannot write a yt-dlp options file: ") + file.errorString(), path);
    }
    file.close();
    // Both inserts use the same index, so the path goes in first and the option then pushes it one
    // place on: with index 1, "--newline", "-f" becomes "--newline", "--config-locations", path,
    // "-f".
    parts.visible.insert(parts.firstSecretAt, QDir::toNativeSeparators(path));
    parts.visible.insert(parts.firstSecretAt, QStringLiteral("--config-locations"));
    return parts.visible;
}
