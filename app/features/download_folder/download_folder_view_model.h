#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/download_path/download_path_service.h"
#include "services/settings_backup/file_dialogs.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <qcoro/qcorotask.h>

// The download folder screen: where finished downloads go (the yt-dlp settings' folder, else the
// default one), choosing another folder through the folder dialog (which opens in the current
// one), opening the folder in the file manager and going back to the default. The default folder
// is asked for once the download folders are given.
class DownloadFolderViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings WRITE setYtDlpSettings NOTIFY dependenciesChanged)
    Q_PROPERTY(
        DownloadPathService* downloadFolders READ downloadFolders WRITE setDownloadFolders NOTIFY dependenciesChanged)
    Q_PROPERTY(FileDialogs* fileDialogs MEMBER _fileDialogs NOTIFY dependenciesChanged)
    // The folder the settings name; empty when the default folder is used.
    Q_PROPERTY(QString downloadPath READ downloadPath NOTIFY foldersChanged)
    // The default folder once it is known; empty when it cannot be determined.
    Q_PROPERTY(QString defaultPath READ defaultPath NOTIFY foldersChanged)
    Q_PROPERTY(bool defaultLoaded READ defaultLoaded NOTIFY foldersChanged)
    // What "Current folder" shows: the chosen folder, else the default, else a notice.
    Q_PROPERTY(QString shownFolder READ shownFolder NOTIFY foldersChanged)
    // Whether `shownFolder` is a folder (shown as it is) rather than the English notice that none
    // is known.
    Q_PROPERTY(bool folderKnown READ folderKnown NOTIFY foldersChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    explicit DownloadFolderViewModel(QObject* parent = nullptr);
    DownloadFolderViewModel(YtDlpSettingsNotifier* ytDlpSettings, DownloadPathService* downloadFolders,
                            FileDialogs* fileDialogs, QObject* parent = nullptr);

    YtDlpSettingsNotifier* ytDlpSettings() const { return _ytDlpSettings; }
    void setYtDlpSettings(YtDlpSettingsNotifier* holder);
    DownloadPathService* downloadFolders() const { return _downloadFolders; }
    void setDownloadFolders(DownloadPathService* downloadFolders);
    QString downloadPath() const;
    QString defaultPath() const { return _defaultPath.value_or(QString()); }
    bool defaultLoaded() const { return _defaultPath.has_value(); }
    QString shownFolder() const;
    bool folderKnown() const { return !downloadPath().isEmpty() || !defaultPath().isEmpty(); }
    bool busy() const { return _busy; }

    // Asks for the default folder again.
    QCoro::Task<> loadDefaultPath();
    // Asks for a folder, creates it with its parents and makes it the download folder.
    // True when it was changed; false when the user cancelled or a step failed (reported).
    QCoro::Task<bool> selectDownloadPath();
    // Shows the download folder (the default one when none is set) in the file manager.
    QCoro::Task<bool> openDownloadFolder();
    // Goes back to the default folder: stores no folder, so a later change of the user's
    // Downloads folder is followed.
    QCoro::Task<bool> resetToDefault();

    Q_INVOKABLE void chooseFolder() { selectDownloadPath(); }
    Q_INVOKABLE void openFolder() { openDownloadFolder(); }
    Q_INVOKABLE void restoreDefault();

signals:
    void dependenciesChanged();
    void foldersChanged();
    void busyChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    void announce(const QString& message, bool isError = false);
    void setBusy(bool busy);
    // The folder in use: the chosen one, else the default (empty while unknown).
    QString currentFolder() const;
    // Stores `folder` as the download folder; true when stored.
    QCoro::Task<bool> storeFolder(QString folder);

    QPointer<YtDlpSettingsNotifier> _ytDlpSettings;
    DownloadPathService* _downloadFolders = nullptr;
    FileDialogs* _fileDialogs = nullptr;
    std::optional<QString> _defaultPath;
    bool _busy = false;
};
