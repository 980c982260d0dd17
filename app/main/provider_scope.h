#pragma once

#include "main/app_composition.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The scope of the run's state holders around the root component, which the host's start-up
// document puts outermost: it makes the composition root over the process-wide services before
// the component inside it is built, and starts the holders' start-up work once that component
// is complete. The component goes before the root does.
class ProviderScope : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<QObject> content READ content)
    Q_CLASSINFO("DefaultProperty", "content")

public:
    explicit ProviderScope(QObject* parent = nullptr);
    ~ProviderScope() override;

    QQmlListProperty<QObject> content();

    void classBegin() override;
    void componentComplete() override;

private:
    std::unique_ptr<AppComposition> _root;
    QList<QObject*> _content;
};
