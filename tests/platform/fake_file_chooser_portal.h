// A stand-in for the desktop's file chooser portal (org.freedesktop.portal.FileChooser): it
// notes each OpenFile and SaveFile, hands out the request path the handle token names, and lets
// the test answer the request with "Response" as the user's choice would.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

class FakeFileChooserPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    struct Call {
        QString method;
        QString parentWindow;
        QString title;
        QVariantMap options;
        QString requestPath;
    };

    uint chooserVersion = 4;
    QList<Call> calls;

    uint version() const { return chooserVersion; }

    // Answers the last request: 0 with the chosen URIs, 1 when the user cancelled.
    void respond(uint code, const QStringList& uris = {}) {
        QDBusMessage response = QDBusMessage::createSignal(
            calls.last().requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << QVariantMap{{QStringLiteral("uris"), uris}};
        _connection.send(response);
    }

    void setConnection(const QDBusConnection& connection) { _connection = connection; }

public slots:
    QDBusObjectPath OpenFile(const QString& parentWindow, const QString& title, const QVariantMap& options) {
        return note(QStringLiteral("OpenFile"), parentWindow, title, options);
    }
    QDBusObjectPath SaveFile(const QString& parentWindow, const QString& title, const QVariantMap& options) {
        return note(QStringLiteral("SaveFile"), parentWindow, title, options);
    }

private:
    QDBusObjectPath note(const QString& method, const QString& parentWindow, const QString& title,
                         const QVariantMap& options) {
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
                             options.value(QStringLiteral("handle_token")).toString();
        calls.append({method, parentWindow, title, options, path});
        return QDBusObjectPath(path);
    }

    QDBusConnection _connection{QString()};
};
