#pragma once

#include "main/app_composition.h"
#include "controls/notifications/app_notification_kind.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include <qcoro/qcorotask.h>


// The settings screen's maintenance flows: preset backup and restore, settings export and
// import, log export, the data, settings and log folders in the file manager, the settings path
// on the clipboard, and the application reset with its relaunch. Each flow catches its own
// failures and tells its outcome in one banner (`notice`); a flow whose page has gone stops
// without a word.
//
// Where a flow needs the user (the presets to back up, keep or replace on restore) it emits a
// request that the page turns into a dialog and answers through `answer` (an invalid or null
// value when the dialog was dismissed). One question is open at a time.
class SettingsMaintenance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppComposition* root READ root WRITE setRoot NOTIFY rootChanged)

public:
    explicit SettingsMaintenance(QObject* parent = nullptr);
    explicit SettingsMaintenance(AppComposition& root, QObject* parent = nullptr);

    AppComposition* root() const { return _root; }
    void setRoot(AppComposition* root);

    Q_INVOKABLE void backupPresets() { _backupPresets(); }
    Q_INVOKABLE void restorePresets() { _restorePresets(); }
    Q_INVOKABLE void exportSettings() { _exportSettings(); }
    Q_INVOKABLE void importSettings() { _importSettings(); }
    Q_INVOKABLE void exportLogs() { _exportLogs(); }
    Q_INVOKABLE void openConfigFolder() { _openConfigFolder(); }
    Q_INVOKABLE void openSettingsFolder() { _openSettingsFolder(); }
    Q_INVOKABLE void copySettingsPath();
    Q_INVOKABLE void openLogFolder() { _openLogFolder(); }
    // After the user confirmed the reset.
    Q_INVOKABLE void resetApp() { _resetApp(); }
    // The answer to the open question.
    Q_INVOKABLE void answer(const QVariant& value);

    QCoro::Task<> _backupPresets();
    QCoro::Task<> _restorePresets();
    QCoro::Task<> _exportSettings();
    QCoro::Task<> _importSettings();
    QCoro::Task<> _exportLogs();
    QCoro::Task<> _openConfigFolder();
    QCoro::Task<> _openSettingsFolder();
    QCoro::Task<> _openLogFolder();
    QCoro::Task<> _resetApp();

signals:
    void rootChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);
    // The presets to choose from, each a map of "id" and "name"; the answer is the chosen ids.
    void presetSelectionRequested(const QVariantList& presets);
    // "Replace existing presets with the same ID?"; the answer is true (Replace) or false.
    void restoreQuestionRequested();
    void answered();
    // The reset runs (the page shows its progress) and has failed (the page takes it away); a
    // reset that succeeds ends the run.
    void resetStarted();
    void resetFailed();

private:
    // Emits the request and waits for its answer; none when dismissed or the page went.
    template <typename Emit>
    QCoro::Task<std::optional<QVariant>> ask(Emit emitRequest);

    QPointer<AppComposition> _root;
    std::optional<QVariant> _answer;
    bool _asking = false;
};
