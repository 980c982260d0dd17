/*
 * Keeps the current location and two stacks above it, one for the root navigator and one for the
 * scaffold's own, and announces changes by signal. A stack entry is either a location or a
 * "#page-N" key whose type and properties are held in _openedPages. Closing shortens the stack
 * first and then goes through tellClosed, which emits the stack signals and, for opened pages,
 * pageClosed; showPage waits for that last signal to get its result.
 */
#include "core/navigation/app_router.h"

#include "core/navigation/app_pages.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/scroll_anchor.h"
#include "core/navigation/scroll_reveal.h"
#include "core/theme/theme_controller.h"
#include "shared/utils/run_signal.h"

#include <QPointer>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <array>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The result is a view into the caller's text, so that text must outlive it. "/home?recent=12"
// gives "/home".
QStringView pathPart(QStringView location) {
    for (qsizetype i = 0; i < location.size(); ++i) {
        if (location[i] == u'?' || location[i] == u'#') {
            return location.first(i);
        }
    }
    return location;
}

QString queryPart(const QString& location) {
    const qsizetype start = location.indexOf(u'?');
    if (start < 0) {
        return {};
    }
    const qsizetype fragment = location.indexOf(u'#', start);
    // For "/home?recent=12#top" the '?' is at 5 and the '#' at 15, so 9 characters are taken:
    // "recent=12". A length of -1 takes the rest.
    return location.mid(start + 1, fragment < 0 ? -1 : fragment - start - 1);
}

// Where the section comes to lie in the settings screen's viewport: near the top.
constexpr double settingsSectionAlignment = 0.12;
constexpr std::chrono::milliseconds revealDuration = 420ms;
// The pauses before each look for the section: the settings page needs a moment to appear.
constexpr std::array<std::chrono::milliseconds, 3> sectionLookPauses{80ms, 180ms, 320ms};

}  // namespace

AppRouter::AppRouter(QObject* parent) : QObject(parent), _location(app_routes::home.toString()) {}

QString AppRouter::path() const {
    return pathPart(_location).toString();
}

QVariantMap AppRouter::queryParameters() const {
    QVariantMap parameters;
    const QUrlQuery query(queryPart(_location));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // Inserting replaces, so of a repeated name the last value stays: "a=1&a=2" gives 2.
        parameters.insert(name, value);
    }
    return parameters;
}

bool AppRouter::showsShell() const {
    const app_routes::Route* route = app_routes::find(pathPart(_location));
    return route && route->navigator == app_routes::Navigator::shell;
}

void AppRouter::go(const QString& location) {
    const bool moved = location != _location;
    _location = location;
    // Both stacks are emptied before the first signal, so a handler of locationChanged already
    // sees canPop as false. This happens even when the location stays the same.
    const QStringList closed = std::exchange(_pushed, {});
    const QStringList closedInShell = std::exchange(_shellPushed, {});
    if (moved) {
        emit locationChanged();
    }
    tellClosed(closed, false, {});
    tellClosed(closedInShell, true, {});
}

void AppRouter::push(const QString& location) {
    const app_routes::Route* route = app_routes::find(pathPart(location));
    // An unknown location has no route, so it passes this check and is pushed.
    if (route && route->navigator == app_routes::Navigator::shell) {
        qWarning("A page of the main scaffold is opened with go, not pushed: %s", qPrintable(location));
        return;
    }
    _pushed.append(location);
    emit pushedLocationsChanged();
    emit canPopChanged();
}

bool AppRouter::pop() {
    return closePage({});
}

bool AppRouter::closePage(const QVariant& result) {
    // The root navigator's pages cover the scaffold's.
    if (!_pushed.isEmpty()) {
        // The entry leaves the stack before tellClosed runs, so handlers see the stack without it.
        tellClosed({_pushed.takeLast()}, false, result);
        return true;
    }
    if (!_shellPushed.isEmpty()) {
        tellClosed({_shellPushed.takeLast()}, true, result);
        return true;
    }
    return false;
}

void AppRouter::tellClosed(const QStringList& closed, bool fromShell, const QVariant& resultOfTopmost) {
    if (closed.isEmpty()) {
        return;
    }
    if (fromShell) {
        emit shellPushedLocationsChanged();
    } else {
        emit pushedLocationsChanged();
    }
    // Until the loop below, the closed keys are still in _openedPages, so views reacting to the
    // stack signals can still look up their type and properties.
    emit canPopChanged();
    // Topmost first, as the pages go.
    for (qsizetype i = closed.size() - 1; i >= 0; --i) {
        // Plain locations are not in the table and get no pageClosed. With "/ytdlp-settings" below
        // "#page-1", only "#page-1" is reported, and it receives the result.
        if (_openedPages.remove(closed[i])) {
            emit pageClosed(closed[i], i == closed.size() - 1 ? resultOfTopmost : QVariant());
        }
    }
}

QString AppRouter::addOpenedPage(const QString& pageType, const QVariantMap& properties) {
    // The '#' keeps the key apart from every location: no route and no path starts with it.
    const QString key = QStringLiteral("#page-%1").arg(_nextPageNumber++);
    // Numbers are not reused, so the key of a closed page cannot come to mean a later one. The
    // entry must exist before the key is pushed, because views ask for its type once the stack
    // signal arrives.
    _openedPages.insert(key, {pageType, properties});
    return key;
}

QString AppRouter::openPage(const QString& pageType, const QVariantMap& properties) {
    const QString key = addOpenedPage(pageType, properties);
    _pushed.append(key);
    emit pushedLocationsChanged();
    emit canPopChanged();
    return key;
}

QString AppRouter::openShellPage(const QString& pageType, const QVariantMap& properties) {
    if (!showsShell()) {
        return openPage(pageType, properties);
    }
    const QString key = addOpenedPage(pageType, properties);
    _shellPushed.append(key);
    emit shellPushedLocationsChanged();
    emit canPopChanged();
    return key;
}

QVariantMap AppRouter::pagePropertiesOf(const QString& key) const {
    return _openedPages.value(key).properties;
}

QCoro::Task<QVariant> AppRouter::showPage(QString pageType, QVariantMap properties) {
    RunSignal closed;
    QVariant result;
    bool done = false;
    const QString key = openPage(pageType, properties);
    // Other pages may close while this one is open, hence the comparison of keys. The lambda
    // writes to locals of the suspended coroutine; `closed` is the connection's context, so the
    // connection ends with it.
    connect(this, &AppRouter::pageClosed, &closed, [&](const QString& closedKey, const QVariant& value) {
        if (!done && closedKey == key) {
            done = true;
            result = value;
            emit closed.fired();
        }
    });
    // Destroying the router resumes the waiting caller too, with an invalid result. Nothing after
    // the co_await may therefore touch `this`.
    connect(this, &QObject::destroyed, &closed, [&] {
        if (!done) {
            done = true;
            emit closed.fired();
        }
    });
    co_await qCoro(&closed, &RunSignal::fired);
    co_return result;
}

QString AppRouter::pageTypeOf(const QString& location) const {
    // Keys must be looked up before routes: pathPart would cut "#page-3" down to an empty path.
    if (const auto opened = _openedPages.constFind(location); opened != _openedPages.cend()) {
        return opened->pageType;
    }
    const app_routes::Route* route = app_routes::find(pathPart(location));
    return (route ? route->pageType : app_pages::routeNotFound).toString();
}

QCoro::Task<> AppRouter::openAppUpdateSettings() {
    co_await openSettingsSection(appUpdatesSettingsSectionKey());
}

QCoro::Task<> AppRouter::openYtDlpEngineSettings() {
    co_await openSettingsSection(ytDlpEngineSettingsSectionKey());
}

// The key is taken by value because it is read after the pauses, when a caller's string might be
// gone.
QCoro::Task<> AppRouter::openSettingsSection(QString key) {
    QPointer<AppRouter> self(this);
    go(app_routes::settings.toString());
    for (const std::chrono::milliseconds pause : sectionLookPauses) {
        co_await QCoro::sleepFor(pause);
        // The router can be destroyed during a pause, so this check has to follow each one.
        if (!self) {
            co_return;
        }
        if (QQuickItem* section = ScrollAnchor::find(key)) {
            const bool animationsOff = ThemeController::instance()->animationsOff();
            revealInScrollView(section, settingsSectionAlignment, animationsOff ? 0ms : revealDuration);
            co_return;
        }
    }
}
