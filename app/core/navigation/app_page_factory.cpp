/*
 * Wraps a type name in a small QML document, compiles it and keeps the component for later
 * requests. Failures are not kept, so asking again tries again.
 */
#include "core/navigation/app_page_factory.h"

#include <QRegularExpression>

AppPageFactory::AppPageFactory(QObject* parent) : QObject(parent) {}

QQmlComponent* AppPageFactory::component(const QString& pageType) {
    if (QQmlComponent* known = _components.value(pageType)) {
        return known;
    }
    // The name becomes QML source below, so it must look like a type name: "HomePage" matches,
    // "home" and "Item {}" do not.
    static const QRegularExpression typeName(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !typeName.match(pageType).hasMatch()) {
        qWarning("No page can be made for %s", qPrintable(pageType));
        return nullptr;
    }
    auto* component = new QQmlComponent(engine, this);
    component->setData(QStringLiteral("import Tavrane.App\n%1 {}\n").arg(pageType).toUtf8(),
                       QUrl(QStringLiteral("qrc:/router/%1.qml").arg(pageType)));
    if (component->isError()) {
        qWarning("The page %s cannot be made: %s", qPrintable(pageType), qPrintable(component->errorString()));
        delete component;
        return nullptr;
    }
    _components.insert(pageType, component);
    return component;
}
