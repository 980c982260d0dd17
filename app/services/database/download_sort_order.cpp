/*
 * Maps a sort order to fixed SQL text; newest first is the fallback.
 */
#include "services/database/download_sort_order.h"

const char* downloadSortOrderTerm(DownloadSortOrder order) {
    switch (order) {
    case DownloadSortOrder::oldestFirst: return "createdAt ASC";
    case DownloadSortOrder::newestFirst: break;
    }
    return "createdAt DESC";
}
