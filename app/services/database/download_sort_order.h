#pragma once

// The orders a download list can be read in. A closed set: callers choose one of these and the
// database turns it into its own ordering term, so no text from a caller ever reaches the SQL.
enum class DownloadSortOrder {
    newestFirst,  // createdAt descending
    oldestFirst,  // createdAt ascending
};

// The SQL ordering term of an order.
const char* downloadSortOrderTerm(DownloadSortOrder order);
