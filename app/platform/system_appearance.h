#pragma once

#include <QColor>
#include <QObject>

#include <memory>
#include <optional>

// What the operating system says about its look: the user's accent colour, whether it prefers
// dark mode, whether it asks applications to turn animations off or to draw text bold, and how
// much it enlarges text. `changed` fires whenever any of these may have changed.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<QColor> accentColor() const = 0;
    virtual bool prefersDark() const = 0;
    virtual bool animationsDisabled() const = 0;
    // Whether the user asks every application for bold text.
    virtual bool boldText() const = 0;
    // The factor the user enlarges text by (1 when the system states none).
    virtual double textScaleFactor() const = 0;

    // The platform's own source (Windows registry, the desktop settings portal on Linux).
    static std::unique_ptr<SystemAppearance> create();

signals:
    void changed();

protected:
    // Calls `paletteChanged` whenever the application palette changes (desktop theme switch).
    void watchPalette();
    virtual void paletteChanged() { emit changed(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Dark mode guessed from the application palette: a dark window colour means a dark desktop.
bool paletteIsDark();
