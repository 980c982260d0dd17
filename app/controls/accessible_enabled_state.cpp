// Qt 6.4 tells assistive technology that every Qt Quick item can be used, whatever its `enabled`:
// a disabled button or switch reads as one that answers. Each item's accessible answer is made
// here as Qt makes it, with the disabled state added for an item that is not enabled. Installed
// when this library is loaded, after Qt Quick's own answer (a later one is asked first); a
// registration only, safe before the application object exists.

#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QAccessible>
#include <QQuickItem>

namespace {

class QuickItemWithEnabledState : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override {
        QAccessible::State told = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            told.disabled = true;
        }
        return told;
    }
};

QAccessibleInterface* quickItemWithEnabledState(const QString& className, QObject* object) {
    if (className != QLatin1String("QQuickItem")) {
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    // As Qt's own: only items that take part in accessibility get an answer.
    if (!item || !QQuickItemPrivate::get(item)->isAccessible) {
        return nullptr;
    }
    return new QuickItemWithEnabledState(item);
}

void installQuickItemWithEnabledState() {
    QAccessible::installFactory(quickItemWithEnabledState);
}

}  // namespace

Q_CONSTRUCTOR_FUNCTION(installQuickItemWithEnabledState)
