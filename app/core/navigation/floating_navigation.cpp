/*
 * Works out how much bottom space scrolling content must leave free and publishes it to QML
 * through one shared object. A new screen width or a theme change leads to update, which
 * recomputes the clearance and signals only when it differs.
 */
#include "core/navigation/floating_navigation.h"

#include "core/theme/theme_controller.h"

namespace {

// The floating bar's own height and margins, which the content keeps clear of.
constexpr double floatingBarClearance = 82;

// Desktop windows have no system bars over the interface, so no bottom padding.
constexpr double desktopBottomPadding = 0;

}  // namespace

double floatingNavigationScrollClearance(double screenWidth, bool floatingNavigation, double bottomPadding) {
    // A width of exactly 760 already counts as wide: with the bar on and no padding, 759 gives 82
    // and 760 gives 0.
    if (!floatingNavigation || screenWidth >= wideNavigationMinWidth) {
        return 0;
    }
    return floatingBarClearance + bottomPadding;
}

FloatingNavigation::FloatingNavigation() {
    connect(ThemeController::instance(), &ThemeController::themeChanged, this, &FloatingNavigation::update);
    update();
}

FloatingNavigation* FloatingNavigation::instance() {
    static FloatingNavigation* navigation = new FloatingNavigation();
    return navigation;
}

FloatingNavigation* FloatingNavigation::create(QQmlEngine*, QJSEngine*) {
    FloatingNavigation* navigation = instance();
    // Without this the QML engine would take ownership and delete the object with itself, while
    // instance keeps handing out the same pointer.
    QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
    return navigation;
}

void FloatingNavigation::setScreenWidth(double width) {
    if (width == _screenWidth) {
        return;
    }
    _screenWidth = width;
    emit screenWidthChanged();
    update();
}

void FloatingNavigation::update() {
    const double clearance = floatingNavigationScrollClearance(
        _screenWidth, ThemeController::instance()->floatingNavigation(), desktopBottomPadding);
    if (clearance != _scrollClearance) {
        _scrollClearance = clearance;
        emit scrollClearanceChanged();
    }
}
