/*
 * Follows one portal request on D-Bus until its first ending, either a Response signal or the
 * service leaving the bus. Both paths share _ended, so the signal is emitted once and whatever
 * comes second is ignored; _response is filled only on the first path.
 */
#include "platform/linux/portal_request.h"

#include <QDBusArgument>

namespace {
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
}  // namespace

PortalRequest::PortalRequest(const QDBusConnection& bus, const QString& service)
    : _bus(bus), _service(service), _watcher(service, bus, QDBusServiceWatcher::WatchForUnregistration) {
    connect(&_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        if (!_ended) {
            _ended = true;
            emit ended();
        }
    });
}

PortalRequest::~PortalRequest() {
    stopListening();
}

void PortalRequest::listenAt(const QString& path) {
    if (path == _path) {
        return;
    }
    stopListening();
    _path = path;
    _bus.connect(_service, _path, kRequestInterface, QStringLiteral("Response"), this, SLOT(onResponse(QDBusMessage)));
}

void PortalRequest::stopListening() {
    if (!_path.isEmpty()) {
        _bus.disconnect(_service, _path, kRequestInterface, QStringLiteral("Response"), this,
                        SLOT(onResponse(QDBusMessage)));
    }
}

void PortalRequest::onResponse(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (_ended || arguments.size() < 2) {
        return;
    }
    Response response;
    response.code = arguments.at(0).toUInt();
    const QVariant results = arguments.at(1);
    // A map nested in a D-Bus message can arrive as a still marshalled QDBusArgument, which has to
    // be read out with >>.
    if (results.userType() == qMetaTypeId<QDBusArgument>()) {
        qvariant_cast<QDBusArgument>(results) >> response.results;
    } else {
        response.results = results.toMap();
    }
    // Set before the signal, so that slots run by ended() already find the answer and hasEnded()
    // true.
    _response = response;
    _ended = true;
    emit ended();
}
