// Loads components of the application's QML module the way the program does, from the build's
// data folder, and records every QML warning so that a test fails on any of them.
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>

#include <memory>

class QmlHarness {
public:
    QmlHarness();
    ~QmlHarness();

    QQmlEngine& engine() { return _engine; }
    // Creates the object that `body` describes (QML text after the module imports).
    std::unique_ptr<QObject> create(const QString& body);
    // Every warning and error the engine or the QML runtime reported so far.
    QStringList warnings() const;

private:
    QQmlEngine _engine;
};
