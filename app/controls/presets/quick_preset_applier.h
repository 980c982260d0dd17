#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

class YtDlpSettingsNotifier;
Q_MOC_INCLUDE("state/yt_dlp_settings_notifier.h")

// What a tap on a quick preset chip does: loads the preset's transport values into the yt-dlp
// settings and, once they are loaded and stored, tells its user through `applied`.
class QuickPresetApplier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(YtDlpSettingsNotifier* settings READ settings WRITE setSettings NOTIFY settingsChanged)
public:
    explicit QuickPresetApplier(QObject* parent = nullptr) : QObject(parent) {}

    YtDlpSettingsNotifier* settings() const { return _settings; }
    void setSettings(YtDlpSettingsNotifier* settings);
    Q_INVOKABLE void apply(const QString& presetId) { applyPreset(presetId); }
    // The awaitable form; tests await it.
    QCoro::Task<> applyPreset(QString presetId);

signals:
    void settingsChanged();
    // The preset has loaded: its values are the settings' and stored.
    void applied();

private:
    QPointer<YtDlpSettingsNotifier> _settings;
};
