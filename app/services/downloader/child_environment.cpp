/*
 * Prepends the folder of a given ffmpeg to the PATH of a copied environment; the variables of this
 * process stay as they are.
 */
#include "services/downloader/child_environment.h"

#include <QDir>
#include <QFileInfo>

std::optional<QProcessEnvironment> childEnvironmentFor(const std::optional<QString>& ffmpegPath) {
    if (!ffmpegPath) {
        return std::nullopt;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString current = environment.value(QStringLiteral("PATH"));
    // With /opt/ff/ffmpeg and a PATH of /usr/bin, a child on Linux gets /opt/ff:/usr/bin.
    environment.insert(QStringLiteral("PATH"),
                       QDir::toNativeSeparators(ffmpegFolderOf(*ffmpegPath)) + QDir::listSeparator() + current);
    return environment;
}

QString ffmpegFolderOf(const QString& ffmpegPath) {
    return QFileInfo(ffmpegPath).absolutePath();
}
