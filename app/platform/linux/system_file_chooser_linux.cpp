#include "platform/system_file_chooser.h"

#include "platform/linux/portal_request.h"
#include "shared/utils/signal_wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <QWindow>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

const QString kChooserService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kChooserPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");

// The portal's file filter "(sa(us))": a name and its patterns "(us)", each a glob (kind 0).
struct PortalFilterRule {
    uint kind = 0;
    QString pattern;
};

struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;
};

}  // namespace

Q_DECLARE_METATYPE(PortalFilterRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule) {
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule) {
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter) {
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter) {
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

// Waits for the reply to `message`; the reply, or an error reply.
QCoro::Task<QDBusMessage> portalCall(QDBusConnection bus, QDBusMessage message) {
    // Let go of the watcher only after its signal has been delivered everywhere.
    const std::unique_ptr<QDBusPendingCallWatcher, void (*)(QDBusPendingCallWatcher*)> watcher(
        new QDBusPendingCallWatcher(bus.asyncCall(message)), [](QDBusPendingCallWatcher* w) { w->deleteLater(); });
    co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

// The chooser's version, or none when the desktop has no chooser portal.
QCoro::Task<std::optional<uint>> chooserVersion(QDBusConnection bus) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kChooserService, kChooserPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kChooserInterface << QStringLiteral("version");
    const QDBusMessage reply = co_await portalCall(bus, get);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        co_return std::nullopt;
    }
    co_return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toUInt();
}

// How the portal names the window the chooser belongs to: "x11:<id>" on X11; nothing elsewhere
// (a Wayland window would first have to be exported to the portal).
QString chooserParentWindow() {
    const QWindow* window = QGuiApplication::focusWindow();
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return {};
    }
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

// The path the portal gives the request made with `token`, known before the call so that no
// early response is missed.
QString chooserRequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kChooserPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// File names and folders travel as null-terminated bytes.
QByteArray portalBytes(const QString& path) {
    return QFile::encodeName(path) + '\0';
}

QVariantMap chooserOptions(const FileChooserRequest& request, const QString& token) {
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (request.kind == FileChooserRequest::Kind::folder) {
        options.insert(QStringLiteral("directory"), true);
    }
    if (QFileInfo(request.folder).isDir()) {
        options.insert(QStringLiteral("current_folder"), portalBytes(request.folder));
    }
    if (request.kind == FileChooserRequest::Kind::saveFile && !request.suggestedName.isEmpty()) {
        options.insert(QStringLiteral("current_name"), request.suggestedName);
    }
    if (!request.extensions.isEmpty()) {
        PortalFilter filter;
        QStringList globs;
        for (const QString& extension : request.extensions) {
            globs << QStringLiteral("*.") + extension;
            filter.rules << PortalFilterRule{0, globs.last()};
        }
        filter.name = globs.join(QLatin1Char(' '));
        options.insert(QStringLiteral("filters"), QVariant::fromValue(QList<PortalFilter>{filter}));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filter));
    }
    return options;
}

FileChooserAnswer chooserAnswer(const PortalRequest& request) {
    const auto& response = request.response();
    if (!response) {
        // The portal went away with the chooser: Qt's own dialog takes over.
        return {};
    }
    if (response->code != 0) {
        return {FileChooserAnswer::Status::cancelled, {}};
    }
    const QStringList uris = response->results.value(QStringLiteral("uris")).toStringList();
    const QUrl chosen = uris.isEmpty() ? QUrl() : QUrl(uris.first());
    if (!chosen.isLocalFile()) {
        return {FileChooserAnswer::Status::cancelled, {}};
    }
    return {FileChooserAnswer::Status::chosen, chosen.toLocalFile()};
}

}  // namespace

namespace SystemFileChooser {

QCoro::Task<FileChooserAnswer> choose(FileChooserRequest request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        co_return FileChooserAnswer{};
    }
    qDBusRegisterMetaType<PortalFilterRule>();
    qDBusRegisterMetaType<QList<PortalFilterRule>>();
    qDBusRegisterMetaType<PortalFilter>();
    qDBusRegisterMetaType<QList<PortalFilter>>();
    const std::optional<uint> version = co_await chooserVersion(bus);
    // Folders can be chosen from version 3 on.
    if (!version || (request.kind == FileChooserRequest::Kind::folder && *version < 3)) {
        co_return FileChooserAnswer{};
    }

    const QString token = QStringLiteral("tavrane%1").arg(QRandomGenerator::global()->generate());
    PortalRequest portalRequest(bus, kChooserService);
    portalRequest.listenAt(chooserRequestPath(bus, token));
    QDBusMessage message = QDBusMessage::createMethodCall(
        kChooserService, kChooserPath, kChooserInterface,
        request.kind == FileChooserRequest::Kind::saveFile ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    message << chooserParentWindow() << request.title << chooserOptions(request, token);
    const QDBusMessage reply = co_await portalCall(bus, message);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        co_return FileChooserAnswer{};
    }
    // Portals older than the handle token answer at a path of their own.
    portalRequest.listenAt(qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path());
    if (!portalRequest.hasEnded()) {
        co_await firstSignal(&portalRequest, &PortalRequest::ended, std::chrono::milliseconds(-1));
    }
    co_return chooserAnswer(portalRequest);
}

}  // namespace SystemFileChooser
