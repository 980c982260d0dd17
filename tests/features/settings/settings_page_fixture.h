// The settings screen as the program shows it: the router's view with the main scaffold, at
// /settings, over the services of SettingsFixture, with the interface following the language
// holder the way the program's root makes it.
#pragma once

#include "page_window.h"
#include "settings_fixture.h"

class SettingsPageFixture : public SettingsFixture, protected PageWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    QQuickWindow* show(QSize size = {1280, 800});
    // The first item of that name in the window (dialogs' items too, in the overlay).
    QQuickItem* item(const QString& objectName) const;
    QQuickItem* page() const;
    // A dialog of the settings page, and whether it is open (its opening has finished).
    QObject* popup(const QString& objectName) const;
    bool isOpen(const QString& objectName) const;
    // The item the navigator of that name shows on top.
    QQuickItem* current(const QString& navigator) const;
    // Brings a row of the settings list into view first, as the user would scroll to it.
    void click(QQuickItem* target);
    static bool isA(const QObject* object, const char* type);
};
