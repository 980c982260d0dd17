#pragma once

#include "platform/system_appearance.h"

// The desktop's look from the current user's registry: the apps' light/dark choice, the DWM
// accent colour and the window animation switch. Re-read whenever Qt reports a palette or
// theme change.
class RegistrySystemAppearance : public SystemAppearance {
    Q_OBJECT
public:
    explicit RegistrySystemAppearance(QObject* parent = nullptr);

    std::optional<QColor> accentColor() const override;
    bool prefersDark() const override;
    bool animationsDisabled() const override;
    // Windows has no bold-text switch (only a text size): the application's own setting is the
    // only one.
    bool boldText() const override { return false; }
    double textScaleFactor() const override;
};
