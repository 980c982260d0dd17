#pragma once

#include <QHash>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>

// Makes the component of a page from the name of its QML type, so that the route table (in C++)
// is the one place that says which page a route shows. Each component is compiled once.
class AppPageFactory : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AppPageFactory(QObject* parent = nullptr);

    // The component that makes a `pageType` of the application's module; null (and a warning)
    // when there is no such type.
    Q_INVOKABLE QQmlComponent* component(const QString& pageType);

private:
    QHash<QString, QQmlComponent*> _components;
};
