#pragma once

#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariant>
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
// A page that is not a route (the format chooser, the accounts page from the sign-in dialog)
// opens above everything with `openPage`, given its QML type and its properties; it ends with
// `closePage` (a result) or `pop` (no result). `showPage` opens one and gives its result once it
// is closed: an invalid QVariant when it went back or was closed by `go`. A settings sub-page
// opens with `openShellPage` on the main scaffold's own navigator instead, so that the
// navigation stays in view under it; pages on the root navigator lie above it and close first.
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
    // The keys of the pages opened on the main scaffold's navigator, bottom to top.
    Q_PROPERTY(QStringList shellPushedLocations READ shellPushedLocations NOTIFY shellPushedLocationsChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY canPopChanged)
    // The key under which the settings screen marks its "App updates" section (ScrollAnchor.key).
    Q_PROPERTY(QString appUpdatesSettingsSectionKey READ appUpdatesSettingsSectionKey CONSTANT)
    // The same for its "yt-dlp engine" section.
    Q_PROPERTY(QString ytDlpEngineSettingsSectionKey READ ytDlpEngineSettingsSectionKey CONSTANT)

public:
    static QString appUpdatesSettingsSectionKey() { return QStringLiteral("appUpdatesSettingsSection"); }
    static QString ytDlpEngineSettingsSectionKey() { return QStringLiteral("ytDlpEngineSettingsSection"); }

    explicit AppRouter(QObject* parent = nullptr);

    QString location() const { return _location; }
    QString path() const;
    QVariantMap queryParameters() const;
    bool showsShell() const;
    QStringList pushedLocations() const { return _pushed; }
    QStringList shellPushedLocations() const { return _shellPushed; }
    bool canPop() const { return !_pushed.isEmpty() || !_shellPushed.isEmpty(); }

    Q_INVOKABLE void go(const QString& location);
    // Only root routes and unknown locations (shown as "Page not found") can be pushed.
    Q_INVOKABLE void push(const QString& location);
    // Closes the topmost pushed page; false when there is none.
    Q_INVOKABLE bool pop();
    // The QML type of the page that shows `location` (or the pushed page of that key).
    Q_INVOKABLE QString pageTypeOf(const QString& location) const;

    // Pushes a page of the QML type `pageType` with `properties` and gives the key under which it
    // stands in `pushedLocations`.
    Q_INVOKABLE QString openPage(const QString& pageType, const QVariantMap& properties = {});
    // The same on the main scaffold's navigator, under the pages of the root navigator; while the
    // location is not one of the scaffold's, the page opens on the root navigator.
    Q_INVOKABLE QString openShellPage(const QString& pageType, const QVariantMap& properties = {});
    // True for the key of a page opened with `openPage` and not closed yet.
    Q_INVOKABLE bool isOpenedPage(const QString& key) const { return _openedPages.contains(key); }
    // The properties a page was opened with (empty for a route's page).
    Q_INVOKABLE QVariantMap pagePropertiesOf(const QString& key) const;
    // Closes the topmost pushed page with `result`; false when there is none.
    Q_INVOKABLE bool closePage(const QVariant& result);
    QCoro::Task<QVariant> showPage(QString pageType, QVariantMap properties = {});

    // Goes to the settings screen and scrolls its "App updates" section near the top once it is
    // there: tried about 80, 260 and 580 ms after the call; a section that never appears leaves
    // the screen as it is.
    QCoro::Task<> openAppUpdateSettings();
    // The same for the "yt-dlp engine" section.
    QCoro::Task<> openYtDlpEngineSettings();

signals:
    void locationChanged();
    void pushedLocationsChanged();
    void shellPushedLocationsChanged();
    void canPopChanged();
    // A page opened with `openPage` has closed with `result` (invalid when it had none).
    void pageClosed(const QString& key, const QVariant& result);

private:
    // Goes to the settings screen and scrolls the item marked with `key` near the top.
    QCoro::Task<> openSettingsSection(QString key);

    struct OpenedPage {
        QString pageType;
        QVariantMap properties;
    };

    // Tells of entries just taken off one navigator (bottom to top), the opened pages among them.
    void tellClosed(const QStringList& closed, bool fromShell, const QVariant& resultOfTopmost);
    QString addOpenedPage(const QString& pageType, const QVariantMap& properties);

    QString _location;
    QStringList _pushed;
    QStringList _shellPushed;
    QHash<QString, OpenedPage> _openedPages;
    quint64 _nextPageNumber = 1;
};
