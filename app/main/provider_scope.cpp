#include "main/provider_scope.h"

ProviderScope::ProviderScope(QObject* parent) : QObject(parent) {}

ProviderScope::~ProviderScope() {
    // What is inside reads the holders up to its end, so it goes first.
    qDeleteAll(_content);
}

QQmlListProperty<QObject> ProviderScope::content() {
    return QQmlListProperty<QObject>(this, &_content);
}

void ProviderScope::classBegin() {
    _root = std::make_unique<AppComposition>(AppServices::processWide());
}

void ProviderScope::componentComplete() {
    _root->start();
}
