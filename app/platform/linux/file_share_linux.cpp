#include "platform/file_share.h"

#include "shared/utils/app_errors.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace FileShare {

Way shareFile(const QString& path, QWindow*) {
    if (!QFileInfo(path).isFile()) {
        throw StateError(QStringLiteral("No file to share at ") + path);
    }
    const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    auto* offer = new QMimeData();
    offer->setUrls({file});
    // What GNOME's and related file managers paste as a copy of the file.
    offer->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + file.toEncoded());
    QGuiApplication::clipboard()->setMimeData(offer);
    return Way::clipboard;
}

}  // namespace FileShare
