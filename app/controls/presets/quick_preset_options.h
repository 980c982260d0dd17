#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

// One of the five built-in transport presets the user picks from without the full settings.
struct QuickPresetOption {
    QString id;  // the preset id YtDlpSettingsNotifier::loadPreset understands
    QString label;
    QString summary;
    QString iconName;
};

// The one list of quick presets that the preset chips and the YouTube preset prompt share, so
// that their labels always agree.
class QuickPresetOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each option as {id, label, summary, iconName}, in order.
    Q_PROPERTY(QVariantList options READ optionsForView CONSTANT)
public:
    explicit QuickPresetOptions(QObject* parent = nullptr) : QObject(parent) {}

    static const QList<QuickPresetOption>& all();
    // The first option whose id is `presetId`; -1 when none is (a custom preset).
    Q_INVOKABLE static int activeIndex(const QString& presetId);
    QVariantList optionsForView() const;
};
