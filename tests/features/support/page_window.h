// A scene of the application's QML module in a window of its own, laid out the way the program
// lays out its pages (mirrored for right-to-left languages), with the moves a user makes on it:
// find an item, click it, type, wait for a frame, take a picture. The page fixtures build on it.
#pragma once

#include "qml_harness.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// How the window around a scene looks.
struct PageFrame {
    // The scene lies in an item mirrored for right-to-left languages.
    bool mirrored = true;
    // The window is painted in the scaffold's background colour.
    bool scaffoldBackground = false;
};

class PageWindow {
public:
    // Which items a search of the visual tree may give.
    enum class Shown {
        any,
        visible,
        // Visible, and no item around it fully transparent.
        onScreen,
    };

    // The first item of the visual tree below `root` that matches (the items a Repeater or a
    // Loader makes are no QObject children, so a QObject search misses them).
    static QQuickItem* findIn(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches,
                              Shown shown = Shown::any);

protected:
    // Makes the QML engine; a fixture calls it once the holders QML reads are in place.
    void openHarness();
    // Shows `scene` (QML text) filling a window of `size` and waits until it is exposed.
    QQuickWindow* showScene(const QString& scene, QSize size, PageFrame frame = {});
    // Closes the window, leaving none of its pictures behind.
    void closeWindow();
    // Closes the window, fails the test on any QML warning so far and drops the engine.
    void closeHarness();

    QQuickItem* find(const std::function<bool(QQuickItem*)>& matches, Shown shown = Shown::any) const;
    QQuickItem* item(const QString& objectName) const;
    // The element that shows `english` (translated).
    QQuickItem* text(const QString& english) const;
    // The view model the page made, by its object name.
    template <typename T>
    T* viewModel(const QString& objectName) const {
        return _window ? _window->findChild<T*>(objectName) : nullptr;
    }
    // Clicks the middle of `target`.
    void click(QQuickItem* target);
    // Types `text` (ASCII) into the item that has the keyboard focus, key by key.
    void type(const QString& text);
    // Waits for the next frame, by which bindings and positioners have settled; a window that
    // draws no frame fails the test.
    void settle();
    // Saves a picture of the window into the build's test-output folder, with the pointer resting
    // outside the page, and gives it to the test to check what it shows.
    QImage saveShot(const QString& name);

public:
    // The same for a window that no page fixture holds.
    static QImage saveShot(QQuickWindow* window, const QString& name);
    // The colour the picture of a window shows at the scene's point `at`.
    static QColor pixelAt(const QImage& picture, QPointF at);

    // Whether `picture` shows the content of the scene below `root` in its place: the texts and
    // images drawn in view (neither clipped away by an item around them nor scrolled out of a
    // view) lie within the window, and where they lie the picture is no plain fill. A page whose
    // content was moved out of the window, or that drew none of it, fails.
    static testing::AssertionResult showsContent(const QImage& picture, QQuickItem* root);

    // The texts of a screen shortened to an ellipsis on purpose (a link, a path, a card's summary
    // of what its details show whole), by their items.
    using ElidedOnPurpose = std::function<bool(QQuickItem* text)>;

    // Whether every text drawn below `root` shows whole where it stands: none is elided or cut
    // short after its last line, none that wraps breaks a word inside (a word wider than its
    // lines), none is cut by an item that clips it (a scroll view aside: scrolling shows the rest)
    // or by the window's edge, none runs past the edge of the surface it is drawn on (a card's,
    // a button's or a chip's content area, a row), and no two of them overlap. Ask it of a part of
    // a scene that must show every word: a title made to end in an ellipsis fails it, unless
    // `elidedOnPurpose` says it is meant to.
    static testing::AssertionResult showsTextsWhole(QQuickItem* root, const ElidedOnPurpose& elidedOnPurpose = {});

    // What a picture shows, checked: the page itself, its content in its place (see above) on the
    // look's background colour at its top-left corner (a page that drew nothing, or in another
    // theme, fails)...
    static void expectPage(const QImage& picture, QQuickWindow* window, const QString& name);
    // ...or a dialog or sheet over the page: the page around it dimmed, and `inside` (an item of
    // the dialog) whole within the window, its middle drawn in the dialog's colours, not dimmed,
    // and the dialog's content in its place.
    static void expectCovered(const QImage& picture, QQuickItem* inside, const QString& name);

protected:
    // The same for the fixture's own window.
    void expectPage(const QImage& picture, const QString& name) const;

    std::unique_ptr<QmlHarness> _harness;
    std::unique_ptr<QQuickWindow> _window;
};
