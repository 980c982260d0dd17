/*
 * Replaces installed files in two passes: all new files are copied beside their destinations
 * first, then renamed into place one by one. Replacement records each folder made, each copy
 * waiting and each swap done, and undo() works from these records alone. A step is therefore
 * recorded only once it has succeeded. The old files are deleted after the last swap, since until
 * then they are what undo() puts back.
 */
#include "installation_replacement.h"

#include "shared/utils/app_errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace installation_replacement {

namespace {

// Both suffixes extend the destination's own name, so the renames stay within one folder and do
// not have to copy data.
const QString newSuffix = QStringLiteral(".tavrane-new");
const QString oldSuffix = QStringLiteral(".tavrane-old");

// std::rename replaces an existing file at the destination, while QFile::rename would refuse.
bool renamePath(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool existsOrLinks(const QString& path) {
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, which still occupies the name.
    return info.exists() || info.isSymLink();
}

void removePath(const QString& path) {
    const QFileInfo info(path);
    // A link to a folder is removed as a link; the contents of the folder it points to stay.
    if (info.isDir() && !info.isSymLink()) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
    }
}

// A file new to the installation gets no mode from the archive: programs and scripts are made
// executable by their first bytes.
QFileDevice::Permissions modeForNewFile(const QString& path) {
    QFile file(path);
    QByteArray start;
    if (file.open(QIODevice::ReadOnly)) {
        start = file.read(4);
    }
    QFileDevice::Permissions mode =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The literal is split because the E would otherwise be read as another digit of the
    // hexadecimal escape.
    if (start.startsWith("\x7f"
                         "ELF") ||
        start.startsWith("#!")) {
        mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    }
    return mode;
}

// One replacement in progress, with what it has done so far, so that it can be undone.
class Replacement {
public:
    Replacement(QString staged, QString target) : _staged(std::move(staged)), _target(std::move(target)) {}

    // Copying is the step that can run out of space, so it is finished for every file before the
    // first installed one is moved. Only files are listed, so an empty folder in the update is not
    // created.
    void run() {
        QDirIterator files(_staged, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            _relative.append(QDir(_staged).relativeFilePath(files.next()));
        }
        for (const QString& relative : _relative) {
            copyBeside(relative);
        }
        for (const QString& relative : _relative) {
            swapIn(relative);
        }
    }

    // Takes back the swaps first, then the copies not yet swapped in, then the folders, which
    // rmdir removes only when empty. Folders go in reverse order so that "a/b" goes before "a".
    void undo() {
        for (auto swapped = _swapped.rbegin(); swapped != _swapped.rend(); ++swapped) {
            const QString destination = path(swapped->first);
            removePath(destination);
            if (swapped->second) {
                renamePath(destination + oldSuffix, destination);
            }
        }
        for (const QString& copied : _copied) {
            QFile::remove(copied);
        }
        for (auto folder = _createdFolders.rbegin(); folder != _createdFolders.rend(); ++folder) {
            QDir().rmdir(*folder);
        }
    }

    QStringList removeOldFiles() {
        QStringList left;
        for (const auto& [relative, hadOld] : _swapped) {
            const QString old = path(relative) + oldSuffix;
            if (hadOld) {
                removePath(old);
                if (existsOrLinks(old)) {
                    left.append(old);
                }
            }
        }
        return left;
    }

private:
    QString path(const QString& relative) const { return QDir(_target).filePath(relative); }

    // Climbs to the nearest existing ancestor, then creates downwards. If only the target exists,
    // "a/b" gives the list "a", "a/b". Each folder is recorded at once, so a failure halfway still
    // lets undo() remove those already made.
    void makeFolder(const QString& folder) {
        QStringList missing;
        for (QString f = folder; !existsOrLinks(f); f = QFileInfo(f).path()) {
            missing.prepend(f);
        }
        for (const QString& f : missing) {
            if (!QDir().mkdir(f)) {
                throw FileSystemError(QStringLiteral("Cannot create the folder"), f);
            }
            _createdFolders.append(f);
        }
    }

    void copyBeside(const QString& relative) {
        const QString destination = path(relative);
        makeFolder(QFileInfo(destination).path());
        const QString copy = destination + newSuffix;
        // QFile::copy does not overwrite, so a copy left by an interrupted run would make this one
        // fail.
        removePath(copy);
        const QString source = QDir(_staged).filePath(relative);
        if (!QFile::copy(source, copy)) {
            throw FileSystemError(QStringLiteral("Cannot copy the new file into the installation"), destination);
        }
        _copied.append(copy);
        const QFileInfo replaced(destination);
        // A replaced file hands its permissions on to its successor; only a file new to the
        // installation gets its mode from its contents.
        QFile::setPermissions(copy, replaced.isFile() ? replaced.permissions() : modeForNewFile(copy));
    }

    void swapIn(const QString& relative) {
        const QString destination = path(relative);
        const bool hadOld = existsOrLinks(destination);
        if (hadOld) {
            removePath(destination + oldSuffix);
            if (!renamePath(destination, destination + oldSuffix)) {
                throw FileSystemError(QStringLiteral("Cannot move the installed file aside"), destination);
            }
        }
        if (!renamePath(destination + newSuffix, destination)) {
            // This swap is not yet in _swapped, so undo() would not restore the old file; it has
            // to be moved back here.
            if (hadOld) {
                renamePath(destination + oldSuffix, destination);
            }
            throw FileSystemError(QStringLiteral("Cannot put the new file in place"), destination);
        }
        // The copy now bears the final name, so it passes from _copied to _swapped, and undo()
        // handles it there.
        _copied.removeOne(destination + newSuffix);
        _swapped.emplace_back(relative, hadOld);
    }

    QString _staged;
    QString _target;
    QStringList _relative;
    QStringList _copied;
    QStringList _createdFolders;
    std::vector<std::pair<QString, bool>> _swapped;  // relative path, whether a file was replaced
};

}  // namespace

QStringList replace(const QString& stagedFolder, const QString& targetFolder) {
    Replacement replacement(stagedFolder, targetFolder);
    try {
        replacement.run();
    } catch (...) {
        replacement.undo();
        throw;
    }
    // Outside the try block: an old file that cannot be removed is reported to the caller and does
    // not undo the finished replacement.
    return replacement.removeOldFiles();
}

}  // namespace installation_replacement
