/*
 * Holds the fixed table of quick presets and serves it as typed entries or as a list of maps. Both
 * forms keep the same order, so an index from activeIndex fits either.
 */
#include "controls/presets/quick_preset_options.h"

#include <QVariantMap>

const QList<QuickPresetOption>& QuickPresetOptions::all() {
    // Built on the first call and shared by later ones, which is why a reference can be returned.
    static const QList<QuickPresetOption> options{
        {QStringLiteral("default"), QStringLiteral("Balanced"), QStringLiteral("4 fragments · 10 retries"),
         QStringLiteral("balance")},
        {QStringLiteral("speed"), QStringLiteral("Fast"), QStringLiteral("8 fragments · strong connection"),
         QStringLiteral("speed")},
        {QStringLiteral("resilient"), QStringLiteral("Unstable network"),
         QStringLiteral("Single stream · longer retries"), QStringLiteral("network_check")},
        {QStringLiteral("gentle_youtube"), QStringLiteral("Gentle YouTube"), QStringLiteral("Slower request pace"),
         QStringLiteral("health_and_safety")},
        {QStringLiteral("limited_bandwidth"), QStringLiteral("Limited data"),
         QStringLiteral("Single stream · 2 MiB/s cap"), QStringLiteral("data_saver_on")},
    };
    return options;
}

// Ids are compared exactly, case included: "speed" gives 1, "Speed" gives -1. Check for -1 before
// using the result as an index.
int QuickPresetOptions::activeIndex(const QString& presetId) {
    const QList<QuickPresetOption>& options = all();
    for (int index = 0; index < options.size(); ++index) {
        if (options.at(index).id == presetId) {
            return index;
        }
    }
    return -1;
}

QVariantList QuickPresetOptions::optionsForView() const {
    QVariantList list;
    for (const QuickPresetOption& option : all()) {
        // The keys are looked up by name, so renaming one here breaks its readers without a
        // compile error.
        list << QVariantMap{{QStringLiteral("id"), option.id},
                            {QStringLiteral("label"), option.label},
                            {QStringLiteral("summary"), option.summary},
                            {QStringLiteral("iconName"), option.iconName}};
    }
    return list;
}
