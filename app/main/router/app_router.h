#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

// The navigation of the run: the location the shell shows and the pages pushed above it.
//
// `go` sets the location: a path of the main scaffold ("/home", "/downloads", "/history",
// "/settings", with any query, such as "/home?recent=12") shows that page inside the
// scaffold; a root route ("/ytdlp-settings") shows its page on its own; any other location shows
// the "Page not found" page. `go` also closes every pushed page. `push` opens a root route's page
// above everything (its back button `pop`s it), so the page underneath keeps its state.
//
// One router per run, made by the composition root (QML: `Providers.router`). The views
// (AppRouterView, MainScaffold) follow its state.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The run's router is Providers.router")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap queryParameters READ queryParameters NOTIFY locationChanged)
    // True while the location is one of the scaffold's pages.
    Q_PROPERTY(bool showsShell READ showsShell NOTIFY locationChanged)
    Q_PROPERTY(QStringList pushedLocations READ pushedLocations NOTIFY pushedLocationsChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY pushedLocationsChanged)
    // The key under which the settings screen marks its "App updates" section (ScrollAnchor.key).
    Q_PROPERTY(QString appUpdatesSettingsSectionKey READ appUpdatesSettingsSectionKey CONSTANT)

public:
    static QString appUpdatesSettingsSectionKey() { return QStringLiteral("appUpdatesSettingsSection"); }

    explicit AppRouter(QObject* parent = nullptr);

    QString location() const { return _location; }
    QString path() const;
    QVariantMap queryParameters() const;
    bool showsShell() const;
    QStringList pushedLocations() const { return _pushed; }
    bool canPop() const { return !_pushed.isEmpty(); }

    Q_INVOKABLE void go(const QString& location);
    // Only root routes and unknown locations (shown as "Page not found") can be pushed.
    Q_INVOKABLE void push(const QString& location);
    // Closes the topmost pushed page; false when there is none.
    Q_INVOKABLE bool pop();
    // The QML type of the page that shows `location`.
    Q_INVOKABLE QString pageTypeOf(const QString& location) const;

    // Goes to the settings screen and scrolls its "App updates" section near the top once it is
    // there: tried about 80, 260 and 580 ms after the call; a section that never appears leaves
    // the screen as it is.
    QCoro::Task<> openAppUpdateSettings();

signals:
    void locationChanged();
    void pushedLocationsChanged();

private:
    QString _location;
    QStringList _pushed;
};
