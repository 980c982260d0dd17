#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/storage/settings_storage_service.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <qcoro/qcorotask.h>

// Where the program keeps the files a user looks into when something goes wrong: the settings
// file shown in its folder, its path on the clipboard, and the log folder, each in the desktop's
// file manager. A failure is told in one banner (`notice`); a flow whose page has gone stops
// without a word.
//
// The settings file is given by name (QML sets it from `Providers`); without it the settings
// file's flows do nothing.
class FileLocations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsStorageService* settingsFile MEMBER _settingsFile NOTIFY dependenciesChanged)

public:
    explicit FileLocations(QObject* parent = nullptr);
    explicit FileLocations(SettingsStorageService* settingsFile, QObject* parent = nullptr);

    Q_INVOKABLE void openSettingsFolder() { runOpenSettingsFolder(); }
    Q_INVOKABLE void copySettingsPath();
    Q_INVOKABLE void openLogFolder() { runOpenLogFolder(); }

    QCoro::Task<> runOpenSettingsFolder();
    QCoro::Task<> runOpenLogFolder();

signals:
    void dependenciesChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    SettingsStorageService* _settingsFile = nullptr;
};
