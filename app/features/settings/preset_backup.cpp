/*
 * Runs backup and restore as coroutines that pause for the user and for file work. Both put their
 * question through ask(), which emits a request and sleeps until answer() stores a value and emits
 * answered. The pair shares _answer and _asking, so the flows rely on one question being open at a
 * time. After each wait a flow tests its QPointer before it touches a member, since the object may
 * have been destroyed meanwhile. A step the user dismisses ends the flow without a notice.
 */
#include "features/settings/preset_backup.h"

#include "features/settings/maintenance_texts.h"
#include "shared/log/app_logger.h"
#include "shared/utils/signal_wait.h"

#include <QPointer>

namespace {

using namespace std::chrono_literals;

const QString backupTitle = QStringLiteral("Preset backup");
const QString restoreTitle = QStringLiteral("Preset restore");

}  // namespace

PresetBackup::PresetBackup(QObject* parent) : QObject(parent) {}

PresetBackup::PresetBackup(PresetsStorageService* presets, FileDialogs* fileDialogs, QObject* parent)
    : QObject(parent), _presets(presets), _fileDialogs(fileDialogs) {}

void PresetBackup::answer(const QVariant& value) {
    // Drops a second answer to the same question, or one that comes when nothing was asked.
    if (!_asking) {
        return;
    }
    // The flag and the value are set before the signal, because the waiting coroutine may resume
    // inside the emission and reads the value at once.
    _asking = false;
    _answer = value;
    emit answered();
}

// The template's body is in this source file, so only code here can call it.
template <typename Emit>
QCoro::Task<std::optional<QVariant>> PresetBackup::ask(Emit emitRequest) {
    QPointer<PresetBackup> self(this);
    _answer.reset();
    // Must be set before the request goes out: answer() ignores values while it is false, and a
    // page that answers during the emission would be lost.
    _asking = true;
    emitRequest();
    // A page may answer before the request's emission has returned.
    if (self && _asking) {
        // Reached only while the question is still open. Had the answer already come, its signal
        // would be past and this wait would miss it.
        const bool fired = co_await firstSignal(this, &PresetBackup::answered, -1ms);
        if (!fired || !self) {
            co_return std::nullopt;
        }
    }
    if (!self) {
        co_return std::nullopt;
    }
    // Taking the value out leaves _answer empty, so the next question cannot pick up this one's
    // reply.
    const std::optional<QVariant> given = std::exchange(_answer, std::nullopt);
    // Only an invalid or null value means dismissed. A plain false is a real answer and is passed
    // on, which the restore question depends on.
    if (!given || !given->isValid() || given->isNull()) {
        co_return std::nullopt;
    }
    co_return given;
}

QCoro::Task<> PresetBackup::runBackupPresets() {
    if (!_presets || !_fileDialogs) {
        co_return;
    }
    QPointer<PresetBackup> self(this);
    try {
        PresetsStorageService& presets = *_presets;
        // The presets are read only after initialization has finished.
        co_await presets.initialize();
        if (!self) {
            co_return;
        }
        const QList<CustomPreset> custom = presets.getCustomPresets();
        if (custom.isEmpty()) {
            emit notice(QStringLiteral("There are no custom presets to back up."), backupTitle,
                        AppNotificationKind::warning);
            co_return;
        }
        QVariantList offered;
        for (const CustomPreset& preset : custom) {
            offered << QVariantMap{{QStringLiteral("id"), preset.id()}, {QStringLiteral("name"), preset.name()}};
        }
        // The lambda refers to locals of this coroutine; that holds because the flow waits for
        // ask() to end before it moves on.
        const auto requestSelection = [&] { emit presetSelectionRequested(offered); };
        const std::optional<QVariant> chosen = co_await ask(requestSelection);
        if (!self || !chosen) {
            co_return;
        }
        const QStringList ids = chosen->toStringList();
        // Confirming with nothing chosen ends the flow as quietly as dismissing it.
        if (ids.isEmpty()) {
            co_return;
        }
        const std::optional<QString> backup = presets.createBackupJson(ids);
        if (!backup) {
            co_return;
        }
        const QStringList extensions{QStringLiteral("json")};
        const QString dialogTitle = QStringLiteral("Save Preset Backup");
        const QString name = PresetsStorageService::suggestedBackupFileName();
        const QByteArray bytes = backup->toUtf8();
        const std::optional<QString> path = co_await _fileDialogs->save(dialogTitle, name, extensions, bytes);
        if (!self || !path) {
            co_return;
        }
        // The number is that of the ids chosen: three ticked presets give "Backed up 3 presets
        // successfully."
        emit notice(QStringLiteral("Backed up %1 presets successfully.").arg(ids.size()), backupTitle,
                    AppNotificationKind::success);
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to backup presets"), AppLogger::describe(error));
        if (self) {
            emit notice(QStringLiteral("Failed to back up presets: ") + AppLogger::describe(error), backupTitle,
                        AppNotificationKind::error);
        }
    }
}

QCoro::Task<> PresetBackup::runRestorePresets() {
    if (!_presets || !_fileDialogs) {
        co_return;
    }
    QPointer<PresetBackup> self(this);
    try {
        const QStringList extensions{QStringLiteral("json")};
        const QString dialogTitle = QStringLiteral("Select Preset Backup");
        const std::optional<QString> path = co_await _fileDialogs->open(dialogTitle, extensions);
        if (!self || !path || path->isEmpty()) {
            co_return;
        }
        // The file is picked before the question is put, and nothing is restored until both are
        // answered.
        const auto askToReplace = [&] { emit restoreQuestionRequested(); };
        const std::optional<QVariant> replace = co_await ask(askToReplace);
        if (!self || !replace) {
            co_return;
        }
        // True replaces presets with the same id and false keeps them; a dismissed question has
        // already returned above. Once started, the restore is not tied to this object: if the
        // page goes, only the notice is left out.
        const int restored = co_await _presets->restorePresets(*path, replace->toBool());
        if (self) {
            emit notice(QStringLiteral("Restored %1 presets successfully.").arg(restored), restoreTitle,
                        AppNotificationKind::success);
        }
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Failed to restore presets"), AppLogger::describe(error));
        if (self) {
            // A refused backup file shows its own sentence without the prefix; other errors follow
            // it.
            emit notice(maintenance_texts::failureText(QStringLiteral("Failed to restore presets: "), error),
                        restoreTitle, AppNotificationKind::error);
        }
    }
}
