#pragma once

#include <QObject>
#include <QPointer>

// Points a view model's `source` (the holder or router it follows) at `next`: the connections
// from the old source to `receiver` are dropped and `connectTo` wires the new one, when there is
// one. False when `source` held `next` already: nothing changed and the caller announces nothing.
template <typename Source, typename Connect>
bool followSource(QPointer<Source>& source, Source* next, QObject* receiver, Connect&& connectTo) {
    if (source == next) {
        return false;
    }
    if (source) {
        QObject::disconnect(source.data(), nullptr, receiver, nullptr);
    }
    source = next;
    if (next) {
        connectTo(next);
    }
    return true;
}
