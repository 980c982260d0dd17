#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// Stands in for the desktop's file manager on the private test bus: owns the name
// org.freedesktop.FileManager1 on a connection of its own and records what it is asked to show.
class RecordingFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    RecordingFileManager()
        : _bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("recording-file-manager"))) {
        _bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots);
        _registered = _bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
    }
    ~RecordingFileManager() override {
        _bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        _bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QDBusConnection::disconnectFromBus(QStringLiteral("recording-file-manager"));
    }

    bool registered() const { return _registered; }
    const QStringList& shownFolders() const { return _shown; }
    const QStringList& shownItems() const { return _shownItems; }

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        _shown << uris;
    }
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        _shownItems << uris;
    }

private:
    QDBusConnection _bus;
    bool _registered = false;
    QStringList _shown;
    QStringList _shownItems;
};
