#pragma once

#include "main/window/window_placement.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The window's start size, minimum size and title as QML reads them: the window declared in
// AppWindow.qml takes them from the same constants the entry routine's preparation applies, so a
// window the frame tests load on its own opens exactly as the program's.
class AppWindowDefaults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int startWidth READ startWidth CONSTANT)
    Q_PROPERTY(int startHeight READ startHeight CONSTANT)
    Q_PROPERTY(int minimumWidth READ minimumWidth CONSTANT)
    Q_PROPERTY(int minimumHeight READ minimumHeight CONSTANT)
public:
    using QObject::QObject;

    static QString title() { return window_placement::title(); }
    static int startWidth() { return window_placement::startSize.width(); }
    static int startHeight() { return window_placement::startSize.height(); }
    static int minimumWidth() { return window_placement::minimumSize.width(); }
    static int minimumHeight() { return window_placement::minimumSize.height(); }
};
