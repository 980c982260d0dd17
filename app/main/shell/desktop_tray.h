#pragma once

#include <QMenu>
#include <QObject>
#include <QString>

#include <memory>

class QSystemTrayIcon;

// The application's icon in the desktop's tray (notification area) with the tooltip "Tavrane"
// and the menu "Open", separator, "Close". The labels go to the operating system and are never
// translated. A left click on the icon, or "Open", asks for the window; "Close" asks to quit.
class DesktopTray : public QObject {
    Q_OBJECT
public:
    explicit DesktopTray(QObject* parent = nullptr);
    ~DesktopTray() override;

    // Whether the desktop runs a tray host (StatusNotifierItem or XEmbed) the icon can live in.
    static bool hostAvailable();

    // Sets the icon from `iconPath`, the tooltip and the menu, and shows the icon when a tray host
    // runs. Fails (StateError) when no picture can be read from the file.
    void create(const QString& iconPath);
    // Takes the icon off the tray; the tray can be created again.
    void destroy();
    bool exists() const { return _icon != nullptr; }

    // The icon's context menu (null before `create`).
    QMenu* menu() const { return _menu.get(); }
    // The menu item of `key` ("open" or "close"); null when there is none.
    QAction* action(const QString& key) const;

signals:
    void openRequested();
    void quitRequested();

private:
    std::unique_ptr<QMenu> _menu;
    std::unique_ptr<QSystemTrayIcon> _icon;
};
