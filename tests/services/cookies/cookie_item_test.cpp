/*
 * Pins the JSON form of an account's index entry; the cookie text stays out of it and is handed to
 * fromJson separately. Local times carry no suffix, UTC ones end in "Z".
 */
#include "shared/models/cookie_item.h"
#include "shared/utils/app_errors.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

TEST(CookieItemTest, IndexEntryRoundTrip) {
    const QDateTime local = QDateTime::fromString("2025-03-01T14:05:09.123", Qt::ISODateWithMs);
    const QDateTime utc(QDate(2025, 3, 2), QTime(8, 0, 0, 5), Qt::UTC);
    const CookieItem item("id-1", "Work", "text", local, utc);
    const ordered_json entry = item.toJson();
    EXPECT_EQ(
        entry.dump(),
        R"({"id":"id-1","name":"Work","createdAt":"2025-03-01T14:05:09.123","updatedAt":"2025-03-02T08:00:00.005Z"})");
    EXPECT_EQ(CookieItem::fromJson(entry, "text"), item);
}

// A bad creation time falls back to now, and a missing update time to the creation time; an id or
// name that is absent or not text throws.
TEST(CookieItemTest, MissingOrBadTimesAndFieldsOfTheWrongType) {
    const QDateTime before = QDateTime::currentDateTime();
    const CookieItem item = CookieItem::fromJson(ordered_json{{"id", "x"}, {"name", "N"}, {"createdAt", 12}}, "c");
    EXPECT_GE(item.createdAt(), before);
    EXPECT_EQ(item.updatedAt(), item.createdAt());
    EXPECT_THROW(CookieItem::fromJson(ordered_json{{"id", 5}, {"name", "N"}}, "c"), FormatError);
    EXPECT_THROW(CookieItem::fromJson(ordered_json{{"id", "x"}}, "c"), FormatError);
}
