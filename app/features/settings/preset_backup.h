#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/settings_backup/file_dialogs.h"
#include "services/storage/presets_storage_service.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

#include <qcoro/qcorotask.h>

// The settings screen's preset backup: the custom presets the user chooses saved to a file, and
// a backup file's presets restored, keeping or replacing those with the same id. Each flow
// catches its own failures and tells its outcome in one banner (`notice`); a flow whose page has
// gone stops without a word.
//
// Where a flow needs the user (the presets to back up, keep or replace on restore) it emits a
// request that the page turns into a dialog and answers through `answer` (an invalid or null
// value when the dialog was dismissed). One question is open at a time.
//
// The presets and the file dialogs are given by name (QML sets them from `Providers`); without
// them the flows do nothing.
class PresetBackup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PresetsStorageService* presets MEMBER _presets NOTIFY dependenciesChanged)
    Q_PROPERTY(FileDialogs* fileDialogs MEMBER _fileDialogs NOTIFY dependenciesChanged)

public:
    explicit PresetBackup(QObject* parent = nullptr);
    PresetBackup(PresetsStorageService* presets, FileDialogs* fileDialogs, QObject* parent = nullptr);

    Q_INVOKABLE void backupPresets() { runBackupPresets(); }
    Q_INVOKABLE void restorePresets() { runRestorePresets(); }
    // The answer to the open question.
    Q_INVOKABLE void answer(const QVariant& value);

    QCoro::Task<> runBackupPresets();
    QCoro::Task<> runRestorePresets();

signals:
    void dependenciesChanged();
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);
    // The presets to choose from, each a map of "id" and "name"; the answer is the chosen ids.
    void presetSelectionRequested(const QVariantList& presets);
    // "Replace existing presets with the same ID?"; the answer is true (Replace) or false.
    void restoreQuestionRequested();
    void answered();

private:
    // Emits the request and waits for its answer; none when dismissed or the page went.
    template <typename Emit>
    QCoro::Task<std::optional<QVariant>> ask(Emit emitRequest);

    PresetsStorageService* _presets = nullptr;
    FileDialogs* _fileDialogs = nullptr;
    std::optional<QVariant> _answer;
    bool _asking = false;
};
