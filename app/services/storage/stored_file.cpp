/*
 * Bounds whole-file reads and writes by a byte limit, and moves damaged files out of the way.
 * setAsideIfDamaged ties the steps together: it loads the bytes with read, hands them to the
 * caller's parser, and calls setAside when the size or the parser refuses them. The type of a read
 * failure decides the outcome: InputLimitError counts as damage, while any other exception leaves
 * the file where it is.
 */
#include "services/storage/stored_file.h"

#include "shared/utils/app_errors.h"
#include "shared/utils/checked_file_replace.h"
#include "shared/utils/file_presence.h"
#include "shared/utils/private_files.h"
#include "shared/utils/regular_file.h"
#include "shared/utils/save_file_leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StoredFile {

namespace {
// Shared by setAside, which builds names with it, and setAsideCopies, which searches for it.
// Copies made under a different infix would no longer be found by prepare.
const QString damagedInfix = QStringLiteral(".damaged-");
constexpr qint64 readStep = 1024 * 1024;

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
    throw FileSystemError(what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason);
}
}  // namespace

void write(const QString& path, const QByteArray& bytes, qint64 limit) {
    // Exactly `limit` bytes are accepted, matching the comparison in read: with the default limit,
    // 8388608 bytes pass and 8388609 do not.
    if (bytes.size() > limit) {
        fail(QStringLiteral("Cannot write"), path,
             QStringLiteral("%1 bytes are more than the %2 it is read back with, so nothing was written")
                 .arg(bytes.size())
                 .arg(limit));
    }
    // The new content is the user's alone from the moment it exists, whatever the old file was.
    CheckedFileReplace::replace(path, bytes, PrivateFiles::ownerReadWrite);
}

int prepare(const QString& path) {
    PrivateFiles::restrictToOwner(path);
    for (const QString& copy : setAsideCopies(path)) {
        PrivateFiles::restrictToOwner(copy);
    }
    return SaveFileLeftovers::removeBeside(path);
}

QByteArray read(const QString& path, qint64 limit, const QString& refusal) {
    QFile file(path);
    RegularFile::openForReading(file);
    const auto refuse = [&] {
        return InputLimitError(!refusal.isEmpty() ? refusal
                                                  : QStringLiteral("%1 is larger than %2 bytes, more than Tavrane ever "
                                                                   "writes, so it was not read")
                                                        .arg(path)
                                                        .arg(limit));
    };
    if (file.size() > limit) {
        throw refuse();
    }
    // Read in steps up to one byte past the limit: a file that grows while it is read (or whose
    // reported size means nothing) still never costs more than that.
    QByteArray bytes;
    // With the default limit and full chunks, eight steps of 1048576 bytes reach 8388608, and the
    // ninth asks for a single byte. If that byte arrives, the loop ends and the file is refused.
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(qMin<qint64>(readStep, limit + 1 - bytes.size()));
        if (chunk.isEmpty()) {
            break;
        }
        bytes += chunk;
    }
    if (bytes.size() > limit) {
        throw refuse();
    }
    // An empty chunk means either the end of the file or a failed read, so the error state has to
    // be checked before the bytes are taken as complete.
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("Cannot read"), path, file.errorString());
    }
    return bytes;
}

QString setAside(const QString& path) {
    const QString base = path + damagedInfix + QString::number(QDateTime::currentMSecsSinceEpoch());
    QString target = base;
    for (int attempt = 2; FilePresence::exists(target); ++attempt) {
        target = base + QLatin1Char('-') + QString::number(attempt);
    }
    QFile file(path);
    // QFile::rename does not overwrite an existing file, so a name taken after the loop's check
    // ends in an exception and the older copy survives.
    if (!file.rename(target)) {
        fail(QStringLiteral("Cannot move aside"), path, file.errorString());
    }
    return target;
}

QStringList setAsideCopies(const QString& path) {
    const QFileInfo info(path);
    QStringList copies;
    // The Hidden flag is needed for stored files whose names begin with a dot, which the listing
    // would otherwise leave out on Linux.
    for (const QString& name : info.dir().entryList({info.fileName() + damagedInfix + QLatin1Char('*')},
                                                    QDir::Files | QDir::Hidden, QDir::Name)) {
        copies << info.dir().filePath(name);
    }
    return copies;
}

std::optional<QString> setAsideIfDamaged(const QString& path, const std::function<void(const QByteArray&)>& parse) {
    if (!FilePresence::exists(path)) {
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = read(path);
    } catch (const InputLimitError&) {
        return setAside(path);
    }
    // The parser has its own try block, so that a failed read is not mistaken for damage. Any
    // standard exception from `parse` counts as a refusal; its result is not used otherwise.
    try {
        parse(bytes);
        return std::nullopt;
    } catch (const std::exception&) {
        return setAside(path);
    }
}

}  // namespace StoredFile
