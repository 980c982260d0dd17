#pragma once

#include <QObject>
#include <QQmlEngine>

// Below this width the shell shows its navigation at the bottom; from it on, a side rail.
inline constexpr double wideNavigationMinWidth = 760;

// The bottom space that scrolling content keeps free under the floating navigation bar: 82 plus
// the bottom padding of the screen while the bar floats (floating navigation on and a screen
// narrower than the wide layout), otherwise nothing.
double floatingNavigationScrollClearance(double screenWidth, bool floatingNavigation, double bottomPadding);

// QML's `FloatingNavigation`: the clearance for the interface as it is now. The view that fills
// the interface publishes its logical width as `screenWidth`; screens and banners bind to
// `scrollClearance`, which follows that width and the floating-navigation setting.
class FloatingNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY screenWidthChanged)
    Q_PROPERTY(double scrollClearance READ scrollClearance NOTIFY scrollClearanceChanged)
public:
    static FloatingNavigation* instance();
    static FloatingNavigation* create(QQmlEngine*, QJSEngine*);

    double screenWidth() const { return _screenWidth; }
    void setScreenWidth(double width);
    double scrollClearance() const { return _scrollClearance; }

signals:
    void screenWidthChanged();
    void scrollClearanceChanged();

private:
    FloatingNavigation();
    void update();

    double _screenWidth = 0;
    double _scrollClearance = 0;
};
