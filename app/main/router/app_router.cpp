/*
 * Keeps the current location string and a stack of pushed locations, and answers questions about
 * the page by looking the location's path up in the route table. Going somewhere replaces the
 * location and empties the stack; pushing and popping change only the stack, so the location
 * underneath stays as it was. Path, query and shell state are worked out from the location on each
 * read, which is why one change signal covers them.
 */
#include "main/router/app_router.h"

#include "core/router/scroll_anchor.h"
#include "core/router/scroll_reveal.h"
#include "core/theme/theme_controller.h"
#include "main/router/app_routes.h"

#include <QPointer>
#include <QUrlQuery>

#include <qcoro/qcorotimer.h>

#include <array>

namespace {

using namespace std::chrono_literals;

// The result is a view into the caller's string and must not outlive it.
QStringView pathPart(QStringView location) {
    for (qsizetype i = 0; i < location.size(); ++i) {
        if (location[i] == u'?' || location[i] == u'#') {
            return location.first(i);
        }
    }
    return location;
}

// For "/home?recent=12#top" the question mark is at 5 and the hash at 15, so 9 characters from 6
// on are taken: "recent=12". Without a fragment, the length -1 takes the rest.
QString queryPart(const QString& location) {
    const qsizetype start = location.indexOf(u'?');
    if (start < 0) {
        return {};
    }
    const qsizetype fragment = location.indexOf(u'#', start);
    return location.mid(start + 1, fragment < 0 ? -1 : fragment - start - 1);
}

// Where the section comes to lie in the settings screen's viewport: near the top.
constexpr double appUpdatesSectionAlignment = 0.12;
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
        // A name that occurs twice keeps its last value, since inserting replaces the earlier one.
        parameters.insert(name, value);
    }
    return parameters;
}

// An unknown location has no route and so counts as outside the shell.
bool AppRouter::showsShell() const {
    const app_routes::Route* route = app_routes::find(pathPart(_location));
    return route && route->navigator == app_routes::Navigator::shell;
}

void AppRouter::go(const QString& location) {
    // Both comparisons are made before the state changes, and the signals wait until both fields
    // are new, so a listener to either signal never sees the new location with the old stack.
    // Going to the present location still closes pushed pages.
    const bool moved = location != _location;
    const bool closesPushed = !_pushed.isEmpty();
    _location = location;
    _pushed.clear();
    if (moved) {
        emit locationChanged();
    }
    if (closesPushed) {
        emit pushedLocationsChanged();
    }
}

void AppRouter::push(const QString& location) {
    const app_routes::Route* route = app_routes::find(pathPart(location));
    // Shell pages are refused before the stack is touched. A location without a route passes, and
    // pageTypeOf then gives it the not-found page.
    if (route && route->navigator == app_routes::Navigator::shell) {
        qWarning("A page of the main scaffold is opened with go, not pushed: %s", qPrintable(location));
        return;
    }
    _pushed.append(location);
    emit pushedLocationsChanged();
}

bool AppRouter::pop() {
    if (_pushed.isEmpty()) {
        return false;
    }
    _pushed.removeLast();
    emit pushedLocationsChanged();
    return true;
}

QString AppRouter::pageTypeOf(const QString& location) const {
    const app_routes::Route* route = app_routes::find(pathPart(location));
    return (route ? route->pageType : app_routes::notFoundPage).toString();
}

QCoro::Task<> AppRouter::openAppUpdateSettings() {
    // The router can be destroyed while the coroutine sleeps, so each wait is followed by a check
    // of this guarded pointer before any member is used.
    QPointer<AppRouter> self(this);
    go(app_routes::settings.toString());
    for (const std::chrono::milliseconds pause : sectionLookPauses) {
        co_await QCoro::sleepFor(pause);
        if (!self) {
            co_return;
        }
        if (QQuickItem* section = ScrollAnchor::find(appUpdatesSettingsSectionKey())) {
            const bool animationsOff = ThemeController::instance()->animationsOff();
            revealInScrollView(section, appUpdatesSectionAlignment, animationsOff ? 0ms : revealDuration);
            co_return;
        }
    }
}
