#pragma once

#include "core/navigation/app_router.h"
#include "main/scaffold/navigation_collapse_controller.h"
#include "main/scaffold/page_swipe.h"
#include "main/scaffold/scaffold_geometry.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <chrono>
#include <functional>

// The state of the main scaffold: which destination is selected, how the navigation is laid out
// for the width, the swipe between pages, and the floating bar that collapses while the user
// scrolls down the page and comes back when they scroll up.
class MainScaffoldViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    // The scaffold's width, which is the width of the interface.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool floatingNavigation READ floatingNavigation WRITE setFloatingNavigation NOTIFY layoutChanged)
    Q_PROPERTY(bool animationsOff READ animationsOff WRITE setAnimationsOff NOTIFY animationsOffChanged)

    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY locationChanged)
    Q_PROPERTY(bool isPrimaryPage READ isPrimaryPage NOTIFY locationChanged)

    Q_PROPERTY(bool showsRail READ showsRail NOTIFY layoutChanged)
    Q_PROPERTY(bool extendedRail READ extendedRail NOTIFY layoutChanged)
    Q_PROPERTY(bool showsBottomBar READ showsBottomBar NOTIFY layoutChanged)
    Q_PROPERTY(bool showsFloatingBar READ showsFloatingBar NOTIFY layoutChanged)
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled NOTIFY swipeEnabledChanged)

    Q_PROPERTY(double collapseValue READ collapseValue NOTIFY floatingBarChanged)
    Q_PROPERTY(double barWidth READ barWidth NOTIFY floatingBarChanged)
    Q_PROPERTY(double barHeight READ barHeight NOTIFY floatingBarChanged)
    Q_PROPERTY(double barBottomMargin READ barBottomMargin NOTIFY floatingBarChanged)
    Q_PROPERTY(bool labelsShown READ labelsShown NOTIFY floatingBarChanged)

public:
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit MainScaffoldViewModel(QObject* parent = nullptr);

    // Tests hand in their own clock for the swipe's timing.
    void setClock(Clock clock) { _clock = std::move(clock); }

    AppRouter* router() const { return _router; }
    void setRouter(AppRouter* router);
    double width() const { return _width; }
    void setWidth(double width);
    bool floatingNavigation() const { return _floatingNavigation; }
    void setFloatingNavigation(bool on);
    bool animationsOff() const { return _animationsOff; }
    void setAnimationsOff(bool off);

    int currentIndex() const;
    bool isPrimaryPage() const;

    ScaffoldLayout layout() const { return scaffoldLayoutFor(_width, _floatingNavigation); }
    bool showsRail() const { return layout() == ScaffoldLayout::rail || extendedRail(); }
    bool extendedRail() const { return layout() == ScaffoldLayout::extendedRail; }
    bool showsBottomBar() const { return layout() == ScaffoldLayout::bottomBar; }
    bool showsFloatingBar() const { return layout() == ScaffoldLayout::floatingBar; }
    // Swipes change pages only in the narrow layouts and on the four primary pages.
    bool swipeEnabled() const { return !showsRail() && isPrimaryPage(); }

    double collapseValue() const { return _collapse.value(); }
    double barWidth() const { return barGeometry().width; }
    double barHeight() const { return barGeometry().height; }
    double barBottomMargin() const { return barGeometry().bottomMargin; }
    bool labelsShown() const { return barGeometry().labelsShown; }

    // Goes to the destination at `index` (0 Home, 1 History, 2 Downloads, 3 Settings).
    Q_INVOKABLE void select(int index);

    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragUpdate(double deltaX);
    Q_INVOKABLE void dragCancel();
    // `velocityX` in px/s, positive towards the right.
    Q_INVOKABLE void dragEnd(double velocityX, bool rightToLeft);

    // What the content reports of the user's scrolling; none of it is taken from the content.
    // A pressed pointer moved vertically by `dy` (negative upwards): more than 1 px up collapses
    // the floating bar, down expands it.
    Q_INVOKABLE void pointerMoved(double dy);
    // A wheel or touchpad scrolled the content by `dy` (positive towards its end): towards the
    // end collapses, back expands.
    Q_INVOKABLE void wheelScrolled(double dy);
    void setNavigationCollapsed(bool collapsed);

signals:
    void routerChanged();
    void locationChanged();
    void layoutChanged();
    void animationsOffChanged();
    void swipeEnabledChanged();
    void floatingBarChanged();

private:
    FloatingBarGeometry barGeometry() const { return floatingBarGeometry(_width, collapseProgress(_collapse.value())); }

    QPointer<AppRouter> _router;
    double _width = 0;
    bool _floatingNavigation = true;
    bool _animationsOff = false;
    NavigationCollapseController _collapse;
    PageSwipe _swipe;
    Clock _clock;
};
