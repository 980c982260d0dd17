#pragma once

#include "controls/notifications/app_notification_kind.h"
#include "services/storage/presets_storage_service.h"
#include "state/yt_dlp_settings_notifier.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

// The yt-dlp settings screen: every control hands its one changed field to the yt-dlp settings
// holder at once (text fields only when their checker accepts the text: one it refuses puts back
// the value its edit began from), the user's custom presets, and saving the current settings as a
// new one. The save action shows from the first change after the screen opened (or after a
// preset was applied or saved).
class YtDlpSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        YtDlpSettingsNotifier* ytDlpSettings READ ytDlpSettings WRITE setYtDlpSettings NOTIFY dependenciesChanged)
    // The user's presets are read once these are given.
    Q_PROPERTY(PresetsStorageService* presets READ presets WRITE setPresets NOTIFY dependenciesChanged)
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY hasChangesChanged)
    // Each of the user's presets as {id, name}, in stored order.
    Q_PROPERTY(QVariantList customPresets READ customPresets NOTIFY customPresetsChanged)
public:
    explicit YtDlpSettingsViewModel(QObject* parent = nullptr);
    YtDlpSettingsViewModel(YtDlpSettingsNotifier* ytDlpSettings, PresetsStorageService* presets,
                           QObject* parent = nullptr);

    // The fields this screen edits; every other field is left alone.
    static const QStringList& editableFields();
    // The checker's message for `text` in `field`; empty when the text is accepted.
    Q_INVOKABLE static QString validate(const QString& field, const QString& text);

    YtDlpSettingsNotifier* ytDlpSettings() const { return _holder; }
    void setYtDlpSettings(YtDlpSettingsNotifier* holder);
    PresetsStorageService* presets() const { return _presets; }
    void setPresets(PresetsStorageService* presets);
    QVariantMap settings() const;
    bool hasChanges() const { return _hasChanges; }
    QVariantList customPresets() const;

    // A switch: stores `value`. Forcing one IP version turns the other off in the same change.
    Q_INVOKABLE void setSwitch(const QString& field, bool value);
    // A slider: stores the whole part of `value`.
    Q_INVOKABLE void setNumber(const QString& field, double value);
    // A text field: stores `text` unchanged when its checker accepts it, and gives the message
    // to show under the field otherwise (empty when stored). The first keystroke of an edit
    // remembers the stored text it began from, and a refused text stores that text again: the
    // holder has only accepted texts of the field, or the one its edit began from.
    Q_INVOKABLE QString setText(const QString& field, const QString& text);
    // The text field lost the focus: an edit that ends on an accepted text is over, and the next
    // keystroke begins a new one. An edit that ends on a refused text goes on.
    Q_INVOKABLE void fieldLeft(const QString& field);
    // A drop-down: stores the chosen text; a choice without a value is ignored.
    Q_INVOKABLE void setChoice(const QString& field, const QString& value);
    // The page goes: when a field still shows a refused text (its edit's starting value in the
    // holder), the user is told that it was not saved.
    Q_INVOKABLE void pageLeft();

    // Applies the transport values of the user's preset `id`.
    Q_INVOKABLE void applyCustomPreset(const QString& id);
    // A quick preset was applied through the quick preset card.
    Q_INVOKABLE void presetApplied();
    // Saves the current settings as a custom preset named `name` (not trimmed). A name taken
    // (letter case aside) is refused with a warning banner. True when saved.
    QCoro::Task<bool> saveCustomPreset(QString name);
    Q_INVOKABLE void requestSaveCustomPreset(const QString& name) { saveCustomPreset(name); }

signals:
    void dependenciesChanged();
    void settingsChanged();
    void hasChangesChanged();
    void customPresetsChanged();
    // One banner for the page to show (English texts).
    void notice(const QString& message, const QString& title, AppNotificationKindEnum::AppNotificationKind kind);

private:
    // Hands the current settings with `field` set to `value` to the holder.
    void persist(const QString& field, const nlohmann::ordered_json& value);
    void persist(const YtDlpSettings& settings);
    void setHasChanges(bool hasChanges);
    QCoro::Task<> loadPresets();
    // Stores an accepted text of `field`.
    void storeText(const QString& field, const QString& text);
    // The stored text of a text field (empty when the field holds no text).
    QString storedText(const QString& field) const;

    QPointer<YtDlpSettingsNotifier> _holder;
    PresetsStorageService* _presets = nullptr;
    QList<QPair<QString, QString>> _customPresets;
    bool _hasChanges = false;
    // A text field's edit, from its first keystroke on.
    struct TextEdit {
        // The stored text when the edit began.
        QString before;
        // What the edit stored last (`before` until it stored something): while the holder
        // still has it, nothing else replaced the field's text.
        QString stored;
        // The field shows a text its checker refused.
        bool refused = false;
    };
    QHash<QString, TextEdit> _edits;
};
