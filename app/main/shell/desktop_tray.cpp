/*
 * Owns a tray icon and its two-entry menu, and turns clicks on them into the signals
 * `openRequested` and `quitRequested`. `create` builds the menu first because the icon only
 * borrows a pointer to it, and `destroy` releases them in the opposite order. Both pointers are
 * null outside that span, which `exists` and `action` rely on.
 */
#include "main/shell/desktop_tray.h"

#include "shared/utils/app_errors.h"

#include <QIcon>
#include <QSystemTrayIcon>

DesktopTray::DesktopTray(QObject* parent) : QObject(parent) {}

DesktopTray::~DesktopTray() {
    destroy();
}

bool DesktopTray::hostAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void DesktopTray::create(const QString& iconPath) {
    const QIcon picture(iconPath);
    // A QIcon reports no error for an unreadable file, so an empty size list is the test. It runs
    // before `destroy`, so a failed call leaves an existing tray untouched.
    if (picture.availableSizes().isEmpty()) {
        throw StateError(QStringLiteral("The tray icon could not be read from ") + iconPath);
    }
    destroy();
    _menu = std::make_unique<QMenu>();
    QAction* open = _menu->addAction(QStringLiteral("Open"));
    // `action` finds an entry by this key, not by its label.
    open->setData(QStringLiteral("open"));
    _menu->addSeparator();
    QAction* close = _menu->addAction(QStringLiteral("Close"));
    close->setData(QStringLiteral("close"));
    connect(open, &QAction::triggered, this, &DesktopTray::openRequested);
    connect(close, &QAction::triggered, this, &DesktopTray::quitRequested);

    _icon = std::make_unique<QSystemTrayIcon>(picture);
    _icon->setToolTip(QStringLiteral("Tavrane"));
    _icon->setContextMenu(_menu.get());
    connect(_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The right button opens the context menu by itself.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            emit openRequested();
        }
    });
    // Without a host the icon stays hidden, yet `exists` is true.
    if (hostAvailable()) {
        _icon->show();
    }
}

void DesktopTray::destroy() {
    if (_icon) {
        _icon->hide();
        _icon.reset();
    }
    _menu.reset();
}

QAction* DesktopTray::action(const QString& key) const {
    if (!_menu) {
        return nullptr;
    }
    for (QAction* item : _menu->actions()) {
        if (item->data().toString() == key) {
            return item;
        }
    }
    return nullptr;
}
