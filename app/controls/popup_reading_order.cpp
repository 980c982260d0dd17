/*
 * Restacks a popup's parts just before it shows. Setting a popup moves the signal connection from
 * the old one to the new, and each aboutToShow then places header and footer around the content.
 */
#include "controls/popup_reading_order.h"

#include <QQuickItem>

PopupReadingOrder::PopupReadingOrder(QObject* parent) : QObject(parent) {}

void PopupReadingOrder::setPopup(QObject* popup) {
    if (popup == _popup) {
        return;
    }
    if (_popup) {
        disconnect(_popup, nullptr, this, nullptr);
    }
    _popup = popup;
    if (_popup) {
        connect(_popup, SIGNAL(aboutToShow()), this, SLOT(putInOrder()));
    }
    emit popupChanged();
}

void PopupReadingOrder::putInOrder() {
    auto* content = _popup->property("contentItem").value<QQuickItem*>();
    // The content lies in the popup's own item, beside the header and footer a dialog has.
    QQuickItem* popupItem = content ? content->parentItem() : nullptr;
    if (!popupItem) {
        return;
    }
    // Stacking works only between siblings, so a header whose parent is another item is left
    // alone.
    if (auto* header = _popup->property("header").value<QQuickItem*>(); header && header->parentItem() == popupItem) {
        header->stackBefore(content);
    }
    if (auto* footer = _popup->property("footer").value<QQuickItem*>(); footer && footer->parentItem() == popupItem) {
        footer->stackAfter(content);
    }
}
