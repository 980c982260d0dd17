#pragma once

#include <QString>

// Whose thumbnails a cache entry belongs to. The name is part of cache keys and file names.
enum class ThumbnailCacheScope {
    recent,    // recent links, keyed by the link's address
    download,  // downloads, keyed by the row id in decimal
};

QString thumbnailCacheScopeName(ThumbnailCacheScope scope);
