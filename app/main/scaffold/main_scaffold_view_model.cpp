/*
 * Turns the router's path, the width and the user's gestures into the state the scaffold's view
 * binds to. A finished swipe or a chosen destination goes out through the router, and the new
 * index comes back from the router's path instead of being stored here. Scrolling only sets the
 * target of the collapse controller, whose value then drives the floating bar's geometry.
 */
#include "main/scaffold/main_scaffold_view_model.h"

#include "main/scaffold/scaffold_destinations.h"
#include "shared/utils/followed_source.h"

#include <QElapsedTimer>

#include <cmath>

namespace {

// The timer starts at the first call, so the values mean something only as differences, which is
// all the swipe needs.
std::chrono::milliseconds monotonicNow() {
    static QElapsedTimer sinceStart = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return std::chrono::milliseconds(sinceStart.elapsed());
}

}  // namespace

// Derived properties have no setters to announce them, so their signals are chained here: the
// bar's geometry depends on width and collapse value, and swiping on layout and location. A new
// input to either needs its own connection.
MainScaffoldViewModel::MainScaffoldViewModel(QObject* parent) : QObject(parent), _clock(monotonicNow) {
    connect(&_collapse, &NavigationCollapseController::valueChanged, this, &MainScaffoldViewModel::floatingBarChanged);
    connect(this, &MainScaffoldViewModel::layoutChanged, this, &MainScaffoldViewModel::floatingBarChanged);
    connect(this, &MainScaffoldViewModel::layoutChanged, this, &MainScaffoldViewModel::swipeEnabledChanged);
    connect(this, &MainScaffoldViewModel::locationChanged, this, &MainScaffoldViewModel::swipeEnabledChanged);
}

void MainScaffoldViewModel::setRouter(AppRouter* router) {
    followSourceSignal(_router, router, this, &AppRouter::locationChanged, &MainScaffoldViewModel::routerChanged,
                       &MainScaffoldViewModel::locationChanged);
}

void MainScaffoldViewModel::setWidth(double width) {
    if (width != _width) {
        _width = width;
        emit layoutChanged();
    }
}

void MainScaffoldViewModel::setFloatingNavigation(bool on) {
    if (on != _floatingNavigation) {
        _floatingNavigation = on;
        emit layoutChanged();
    }
}

void MainScaffoldViewModel::setAnimationsOff(bool off) {
    if (off != _animationsOff) {
        _animationsOff = off;
        _collapse.setAnimationsOff(off);
        emit animationsOffChanged();
    }
}

// Gives 0 without a router and also for unknown paths, so a result of 0 alone does not prove that
// Home is shown; isPrimaryPage tells the difference.
int MainScaffoldViewModel::currentIndex() const {
    return _router ? scaffold_destinations::indexOf(_router->path()) : 0;
}

bool MainScaffoldViewModel::isPrimaryPage() const {
    return _router && scaffold_destinations::isPrimary(_router->path());
}

// An index outside the destinations, or a missing router, leaves everything as it is.
void MainScaffoldViewModel::select(int index) {
    const std::optional<QStringView> path = scaffold_destinations::pathAt(index);
    if (_router && path) {
        _router->go(path->toString());
    }
}

void MainScaffoldViewModel::dragStart() {
    _swipe.start(_clock());
}

void MainScaffoldViewModel::dragUpdate(double deltaX) {
    _swipe.update(deltaX);
}

void MainScaffoldViewModel::dragCancel() {
    _swipe.cancel();
}

void MainScaffoldViewModel::dragEnd(double velocityX, bool rightToLeft) {
    // The swipe is reset by this call whether or not it leads anywhere, so the next drag needs its
    // own dragStart.
    const std::optional<int> target =
        _swipe.end(_clock(), velocityX, rightToLeft, currentIndex(), scaffold_destinations::count);
    if (target) {
        select(*target);
    }
}

void MainScaffoldViewModel::pointerMoved(double dy) {
    // Smaller movements are dropped so that a trembling finger does not flip the bar: -1 does
    // nothing, -1.5 collapses it.
    if (std::abs(dy) > 1) {
        setNavigationCollapsed(dy < 0);
    }
}

void MainScaffoldViewModel::wheelScrolled(double dy) {
    // The sign is the reverse of pointerMoved's: content scrolls towards its end when the finger
    // moves up.
    if (dy != 0) {
        setNavigationCollapsed(dy > 0);
    }
}

void MainScaffoldViewModel::setNavigationCollapsed(bool collapsed) {
    _collapse.setCollapsed(collapsed);
}
