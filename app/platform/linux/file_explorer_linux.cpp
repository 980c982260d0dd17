#include "platform/file_explorer.h"

#include "shared/utils/app_errors.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace FileExplorer {

namespace {

// Asks the desktop's file manager over the session bus to show `path` (ShowFolders or
// ShowItems); false when none answers.
QCoro::Task<bool> showOverDBus(const QString& path, const QString& method) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"), method);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // A file manager started on demand may take a few seconds to answer.
    constexpr int replyTimeoutMs = 8000;
    // Let go of the watcher only after its signal has been delivered everywhere.
    const std::unique_ptr<QDBusPendingCallWatcher, void (*)(QDBusPendingCallWatcher*)> watcher(
        new QDBusPendingCallWatcher(bus.asyncCall(call, replyTimeoutMs)),
        [](QDBusPendingCallWatcher* w) { w->deleteLater(); });
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    const bool answered = !watcher->isError();
    co_return answered;
}

}  // namespace

QCoro::Task<> openFolder(const QString& folder) {
    const bool shown = co_await showOverDBus(folder, QStringLiteral("ShowFolders"));
    if (shown) {
        co_return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        throw StateError(QStringLiteral("No file manager could be started for ") + folder);
    }
}

QCoro::Task<> revealFile(const QString& file) {
    const bool shown = co_await showOverDBus(file, QStringLiteral("ShowItems"));
    if (shown) {
        co_return;
    }
    // The default handler for folders cannot select a file: it shows the folder.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        throw StateError(QStringLiteral("No file manager could be started for ") + folder);
    }
}

}  // namespace FileExplorer
