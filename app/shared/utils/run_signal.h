#pragma once

#include <QObject>

// A bare notification that coroutines await while something they depend on is under way.
class RunSignal : public QObject {
    Q_OBJECT
signals:
    void fired();
};
