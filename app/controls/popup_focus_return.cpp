#include "controls/popup_focus_return.h"

#include <QQuickWindow>
#include <QSet>

namespace {

// Every helper alive, for a popup opened from inside another to find the outer one's.
QSet<PopupFocusReturn*>& helpers() {
    static QSet<PopupFocusReturn*> all;
    return all;
}

}  // namespace

PopupFocusReturn::PopupFocusReturn(QObject* parent) : QObject(parent) {
    helpers().insert(this);
}

PopupFocusReturn::~PopupFocusReturn() {
    helpers().remove(this);
}

void PopupFocusReturn::setPopup(QObject* popup) {
    if (popup == _popup) {
        return;
    }
    if (_popup) {
        disconnect(_popup, nullptr, this, nullptr);
    }
    _popup = popup;
    _opener = {};
    _outerOpener = {};
    if (_popup) {
        connect(_popup, SIGNAL(aboutToShow()), this, SLOT(remember()));
        connect(_popup, SIGNAL(closed()), this, SLOT(giveBack()));
    }
    emit popupChanged();
}

QQuickWindow* PopupFocusReturn::window() const {
    const auto* parent = _popup ? _popup->property("parent").value<QQuickItem*>() : nullptr;
    return parent ? parent->window() : nullptr;
}

PopupFocusReturn* PopupFocusReturn::around(QQuickItem* item) {
    for (PopupFocusReturn* helper : std::as_const(helpers())) {
        const auto* content = helper->_popup ? helper->_popup->property("contentItem").value<QQuickItem*>() : nullptr;
        // The content lies in the popup's own item, which holds its background and header too.
        QQuickItem* popupItem = content ? content->parentItem() : nullptr;
        if (popupItem && (popupItem == item || popupItem->isAncestorOf(item))) {
            return helper;
        }
    }
    return nullptr;
}

void PopupFocusReturn::remember() {
    _opener = {};
    _outerOpener = {};
    QQuickWindow* shownIn = window();
    QQuickItem* focused = shownIn ? shownIn->activeFocusItem() : nullptr;
    if (!focused || focused == shownIn->contentItem()) {
        return;
    }
    // A control tells how it got the keyboard: given back by the keyboard, it shows its ring again.
    const QVariant reason = focused->property("focusReason");
    _opener = {focused, reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason};
    if (const PopupFocusReturn* outer = around(focused); outer && outer != this) {
        _outerOpener = outer->_opener;
    }
}

bool PopupFocusReturn::Opener::usable(QQuickWindow* window) const {
    return item && item->window() == window && item->isVisible() && item->isEnabled();
}

void PopupFocusReturn::giveBack() {
    const Opener opener = std::exchange(_opener, {});
    const Opener outerOpener = std::exchange(_outerOpener, {});
    QQuickWindow* shownIn = window();
    if (!shownIn) {
        return;
    }
    QQuickItem* focused = shownIn->activeFocusItem();
    if (focused && focused != shownIn->contentItem()) {
        return;  // the keyboard went somewhere on purpose
    }
    for (const Opener& candidate : {opener, outerOpener}) {
        if (candidate.usable(shownIn)) {
            candidate.item->forceActiveFocus(candidate.reason);
            return;
        }
    }
}
