#include "services/cookies/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace PrivateFolder {

void ensure(const QString& path) {
    const QFileInfo before(path);
    if (before.isSymLink()) {
        throw std::runtime_error(("Refusing to use " + path + ": it is a link").toStdString());
    }
    if (!QDir().mkpath(path)) {
        throw std::runtime_error(("Cannot create " + path).toStdString());
    }
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) {
        throw std::runtime_error(("Refusing to use " + path + ": it is not a folder").toStdString());
    }
#ifndef _WIN32
    if (info.ownerId() != uint(::getuid())) {
        throw std::runtime_error(("Refusing to use " + path + ": it belongs to another user").toStdString());
    }
#endif
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                         QFile::WriteUser | QFile::ExeUser)) {
        throw std::runtime_error(("Cannot restrict " + path + " to its owner").toStdString());
    }
}

}  // namespace PrivateFolder
