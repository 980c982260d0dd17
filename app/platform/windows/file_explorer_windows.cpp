#include "platform/file_explorer.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

namespace FileExplorer {

QCoro::Task<> openFolder(const QString& folder) {
    if (!QProcess::startDetached(QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(folder)})) {
        throw std::runtime_error(("Could not start explorer.exe for " + folder).toStdString());
    }
    co_return;
}

}  // namespace FileExplorer
