#pragma once

#include <QObject>
#include <QPointer>

#include <type_traits>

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

// The common case of the above: the source's `sourceChanged` reaches the receiver's `update` (a
// signal or a function of its own), and a switch is told by the receiver's `announce` (none when
// `update` tells it too) and then by `update`, for what the new source shows.
template <typename Source, typename Receiver, typename SourceSignal>
void followSourceSignal(QPointer<Source>& source, Source* next, Receiver* receiver, SourceSignal sourceChanged,
                        std::type_identity_t<void (Receiver::*)()> announce,
                        std::type_identity_t<void (Receiver::*)()> update) {
    const bool switched = followSource(
        source, next, receiver, [&](Source* followed) { QObject::connect(followed, sourceChanged, receiver, update); });
    if (!switched) {
        return;
    }
    if (announce) {
        (receiver->*announce)();
    }
    (receiver->*update)();
}
