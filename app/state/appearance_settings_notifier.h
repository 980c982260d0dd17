#pragma once

#include "core/theme/app_appearance_settings.h"
#include "state/coalesced_writer.h"

#include <QObject>
#include <QQmlEngine>

#include <optional>

#include <qcoro/qcorotask.h>

class StorageService;

// The appearance and accessibility settings, read once from their sixteen preference keys when
// first read. A change is visible at once; storing waits for a quiet moment, so dragging a
// scale slider writes once, with the last value.
class AppearanceSettingsNotifier : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool floatingNavigation READ floatingNavigation WRITE setFloatingNavigation NOTIFY changed)
    Q_PROPERTY(AppMotionModeEnum::AppMotionMode motionMode READ motionMode WRITE setMotionMode NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
    Q_PROPERTY(double interfaceScale READ interfaceScale WRITE setInterfaceScale NOTIFY changed)
    Q_PROPERTY(bool boldText READ boldText WRITE setBoldText NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY changed)
    Q_PROPERTY(bool largerTouchTargets READ largerTouchTargets WRITE setLargerTouchTargets NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY changed)
public:
    explicit AppearanceSettingsNotifier(StorageService& storage, QObject* parent = nullptr);

    const AppAppearanceSettings& settings() const;
    // Sets the state and stores all sixteen keys; true when every write succeeded.
    QCoro::Task<bool> update(const AppAppearanceSettings& settings);
    void reload();
    // How long storing waits after the last change.
    void setQuietPeriod(std::chrono::milliseconds period) { _writer.setQuietPeriod(period); }
    // Stores a change still waiting for its quiet moment now (before the program ends).
    QCoro::Task<bool> flush() { return _writer.flush(); }
    bool hasPendingWrite() const { return _writer.isPending(); }

    bool floatingNavigation() const { return settings().floatingNavigation(); }
    AppMotionMode motionMode() const { return settings().motionMode(); }
    double textScale() const { return settings().textScale(); }
    double interfaceScale() const { return settings().interfaceScale(); }
    bool boldText() const { return settings().boldText(); }
    bool highContrast() const { return settings().highContrast(); }
    bool largerTouchTargets() const { return settings().largerTouchTargets(); }
    bool reduceTransparency() const { return settings().reduceTransparency(); }

    void setFloatingNavigation(bool value) { change({.floatingNavigation = value}); }
    void setMotionMode(AppMotionMode value);
    void setTextScale(double value) { change({.textScale = value}); }
    void setInterfaceScale(double value) { change({.interfaceScale = value}); }
    void setBoldText(bool value) { change({.boldText = value}); }
    void setHighContrast(bool value) { change({.highContrast = value}); }
    void setLargerTouchTargets(bool value) { change({.largerTouchTargets = value}); }
    void setReduceTransparency(bool value) { change({.reduceTransparency = value}); }

signals:
    void changed();
    void storeFailed(const QString& key);

private:
    AppAppearanceSettings read() const;
    void change(const AppAppearanceSettings::Changes& changes);
    QCoro::Task<bool> writeAll();

    StorageService& _storage;
    mutable std::optional<AppAppearanceSettings> _settings;
    CoalescedWriter _writer;
};
