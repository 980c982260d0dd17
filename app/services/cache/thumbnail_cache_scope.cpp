/*
 * Gives each scope its fixed text; a value other than download yields "recent".
 */
#include "services/cache/thumbnail_cache_scope.h"

QString thumbnailCacheScopeName(ThumbnailCacheScope scope) {
    switch (scope) {
    case ThumbnailCacheScope::download: return QStringLiteral("download");
    case ThumbnailCacheScope::recent: break;
    }
    return QStringLiteral("recent");
}
