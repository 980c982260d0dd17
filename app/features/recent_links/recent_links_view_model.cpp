/*
 * Presents the links of a shared holder and passes the user's actions on to it. No copy of the
 * links is kept: `shownLinks` filters the holder's list on each read, and the single signal
 * `changed` makes the page read everything again, whether the query, the holder or its state
 * changed. Removals therefore show once the holder reports them. Without a holder the actions do
 * nothing.
 */
#include "features/recent_links/recent_links_view_model.h"

#include "core/navigation/app_router.h"
#include "shared/utils/followed_source.h"

namespace {

// Deletions are started and left to run: the list follows the holder when it publishes, and a
// failed database step leaves the list as it was.
QCoro::Task<> unattended(QCoro::Task<> task) {
    // The task was taken by value, so it lives in this coroutine until it ends, and an exception
    // of any type stops here.
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

}  // namespace

RecentLinksViewModel::RecentLinksViewModel(QObject* parent) : QObject(parent) {}

void RecentLinksViewModel::setRecentLinks(RecentLinksNotifier* links) {
    // `recentLinks` notifies through `changed` too, so no separate signal is passed for a new
    // holder.
    followSourceSignal(_links, links, this, &RecentLinksNotifier::stateChanged, nullptr,
                       &RecentLinksViewModel::changed);
}

void RecentLinksViewModel::setQuery(const QString& query) {
    const QString trimmed = query.trimmed();
    // Typing only spaces around the query changes nothing and emits nothing.
    if (trimmed != _query) {
        _query = trimmed;
        emit changed();
    }
}

QString RecentLinksViewModel::state() const {
    // A page whose holder isn't set yet shows as loading, not as an empty list.
    if (!_links) {
        return QStringLiteral("loading");
    }
    switch (_links->status()) {
    case RecentLinksNotifier::Status::loading: return QStringLiteral("loading");
    case RecentLinksNotifier::Status::error: return QStringLiteral("error");
    case RecentLinksNotifier::Status::data: break;
    }
    return QStringLiteral("data");
}

QVariantList RecentLinksViewModel::shownLinks() const {
    QVariantList shown;
    if (!_links) {
        return shown;
    }
    const QString needle = _query.toLower();
    for (const RecentLink& link : _links->links()) {
        // A link stays when its title or its address contains the query, in any case; an empty
        // query keeps all of them.
        if (!needle.isEmpty() && !link.title().toLower().contains(needle) && !link.url().toLower().contains(needle)) {
            continue;
        }
        // A link without an id gets an invalid QVariant, which `remove` and `reopen` both ignore.
        shown << QVariantMap{{QStringLiteral("id"), link.id() ? QVariant(*link.id()) : QVariant()},
                             {QStringLiteral("url"), link.url()},
                             {QStringLiteral("title"), link.title()},
                             {QStringLiteral("thumbnail"), link.thumbnail().value_or(QString())}};
    }
    return shown;
}

void RecentLinksViewModel::reload() {
    if (_links) {
        _links->loadRecentLinks();
    }
}

void RecentLinksViewModel::remove(const QVariant& id) {
    // Checked before the conversion, since an undefined id would otherwise turn into 0 and be used
    // as a real one.
    if (_links && id.isValid() && !id.isNull()) {
        unattended(_links->deleteRecentLink(id.toLongLong()));
    }
}

void RecentLinksViewModel::clearAll() {
    if (_links) {
        unattended(_links->clearAllRecentLinks());
    }
}

void RecentLinksViewModel::reopen(const QVariant& id) {
    if (_router && id.isValid() && !id.isNull()) {
        // Id 42 goes to "/home?recent=42"; only the id travels, not the link.
        _router->go(QStringLiteral("/home?recent=") + QString::number(id.toLongLong()));
    }
}
