/*
 * Keeps one list of the attached objects that carry a key, so that find can turn a key into an
 * item. Setting a new key moves the object to the end, and the search runs from there.
 */
#include "core/navigation/scroll_anchor.h"

#include <QList>

namespace {

// The anchors that carry a key, the most recent last.
QList<ScrollAnchorAttached*>& keyedAnchors() {
    static QList<ScrollAnchorAttached*> anchors;
    return anchors;
}

}  // namespace

ScrollAnchorAttached::ScrollAnchorAttached(QObject* parent) : QObject(parent) {}

ScrollAnchorAttached::~ScrollAnchorAttached() {
    keyedAnchors().removeAll(this);
}

void ScrollAnchorAttached::setKey(const QString& key) {
    if (key == _key) {
        return;
    }
    _key = key;
    // Removing first keeps an object listed at most once; an empty key leaves it out.
    keyedAnchors().removeAll(this);
    if (!_key.isEmpty()) {
        keyedAnchors().append(this);
    }
    emit keyChanged();
}

ScrollAnchorAttached* ScrollAnchor::qmlAttachedProperties(QObject* object) {
    return new ScrollAnchorAttached(object);
}

QQuickItem* ScrollAnchor::find(const QString& key) {
    const QList<ScrollAnchorAttached*>& anchors = keyedAnchors();
    for (auto it = anchors.crbegin(); it != anchors.crend(); ++it) {
        // An anchor attached to something other than a QQuickItem has no item and is passed over.
        if ((*it)->key() == key && (*it)->item()) {
            return (*it)->item();
        }
    }
    return nullptr;
}
