#pragma once

#include "state/app_update_notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

// The application-update card of the settings: the two switches, the status row's texts, icon
// and action for the update state's stage. All work is the update holder's; the card starts it
// and follows the state.
class AppUpdateCardViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppUpdateNotifier* notifier READ notifier WRITE setNotifier NOTIFY notifierChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The names of statusIcon() and action() ("upToDate", "download", ...).
    Q_PROPERTY(QString statusKind READ statusKind NOTIFY changed)
    Q_PROPERTY(QString actionKind READ actionKind NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    // The subtitle waits for the installed version ("Installed version: detecting…"), whose
    // last part the page translates on its own.
    Q_PROPERTY(bool detectingVersion READ detectingVersion NOTIFY changed)

public:
    enum class StatusIcon { update, upToDate, newRelease, error };
    Q_ENUM(StatusIcon)
    enum class Action { check, download, install, busy };
    Q_ENUM(Action)

    explicit AppUpdateCardViewModel(QObject* parent = nullptr);

    static QString title(const AppUpdateState& state);
    static QString subtitle(const AppUpdateState& state);
    static StatusIcon statusIcon(AppUpdateStage stage);
    static Action action(AppUpdateStage stage);

    AppUpdateNotifier* notifier() const { return _notifier; }
    void setNotifier(AppUpdateNotifier* notifier);
    QString title() const { return _notifier ? title(_notifier->state()) : QString(); }
    QString subtitle() const { return _notifier ? subtitle(_notifier->state()) : QString(); }
    StatusIcon statusIcon() const { return statusIcon(stage()); }
    Action action() const { return action(stage()); }
    QString statusKind() const;
    QString actionKind() const;
    bool showsProgress() const { return stage() == AppUpdateStage::downloading; }
    bool detectingVersion() const;

    // The card's controls; none is awaited, the state tells how they go.
    Q_INVOKABLE void setAutomaticChecks(bool enabled);
    Q_INVOKABLE void setBackgroundDownloads(bool enabled);
    // The status row's button: check (without downloading what it finds), download or install.
    Q_INVOKABLE void act();

signals:
    void notifierChanged();
    void changed();

private:
    AppUpdateStage stage() const { return _notifier ? _notifier->stage() : AppUpdateStage::idle; }

    QPointer<AppUpdateNotifier> _notifier;
};
