#pragma once

#include "core/navigation/app_router.h"
#include "state/recent_links_notifier.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The recent links screen: the stored links narrowed by the search text, their removal, and
// reopening one on the home screen (which opens its saved formats without probing again).
class RecentLinksViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecentLinksNotifier* recentLinks READ recentLinks WRITE setRecentLinks NOTIFY changed)
    Q_PROPERTY(AppRouter* router MEMBER _router NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "loading", "error" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The links shown, newest first: maps of id (undefined when unstored), url, title, thumbnail.
    Q_PROPERTY(QVariantList shownLinks READ shownLinks NOTIFY changed)

public:
    explicit RecentLinksViewModel(QObject* parent = nullptr);

    RecentLinksNotifier* recentLinks() const { return _links; }
    void setRecentLinks(RecentLinksNotifier* links);
    void setRouter(AppRouter* router) { _router = router; }
    QString query() const { return _query; }
    // Kept trimmed.
    void setQuery(const QString& query);
    QString state() const;
    QVariantList shownLinks() const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void remove(const QVariant& id);
    Q_INVOKABLE void clearAll();
    // Goes to "/home?recent=" followed by the id.
    Q_INVOKABLE void reopen(const QVariant& id);

signals:
    void changed();

private:
    QPointer<RecentLinksNotifier> _links;
    AppRouter* _router = nullptr;
    QString _query;
};
