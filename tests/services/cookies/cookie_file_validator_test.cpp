/*
 * Runs texts through the cookie file check, which gives the message for the first problem it
 * meets, or nothing for a usable file. The order is: empty, wrong first line, no valid row, no row
 * for a wanted site.
 */
#include "services/cookies/cookie_storage_service.h"

#include <gtest/gtest.h>

TEST(CookieFileValidatorTest, AnswersWithTheFirstProblem) {
    const char* header = "# Netscape HTTP Cookie File\n";
    // Near misses matter most here: a row of six fields lacks its value, "notyoutube.com" merely
    // ends like a wanted domain, and "#HttpOnly_" starts a row, not a comment. A byte order mark
    // is skipped, even before blanks alone.
    const struct {
        QString text;
        std::optional<QString> message;
    } cases[] = {
        {"", QString("The selected file is empty.")},
        {QString(QChar(0xFEFF)) + " \r\n\t", QString("The selected file is empty.")},
        {"# netscape HTTP Cookie File\n.youtube.com\tTRUE\t/\tTRUE\t0\tSID\tv",
         QString("The first line must identify a Netscape HTTP Cookie File.")},
        {QString(header) + "# comment\n.youtube.com\tTRUE\t/\tTRUE\t0\tSID",
         QString("No valid tab-separated cookie rows were found.")},
        {QString(header) + ".example.com\tTRUE\t/\tTRUE\t0\tSID\tv\nnotyoutube.com\tTRUE\t/\tTRUE\t0\tSID\tv",
         QString("This file does not contain YouTube or Google cookies.")},
        {QString(QChar(0xFEFF)) + "# Netscape HTTP Cookie File\r\n.youtube.com\tTRUE\t/\tTRUE\t0\tSID\tv\r\n",
         std::nullopt},
        {"  # HTTP Cookie File  \nwww.youtube.com\tFALSE\t/\tTRUE\t0\tSID\tv", std::nullopt},
        {QString(header) + "#HttpOnly_.youtube.com\tTRUE\t/\tTRUE\t0\tSID\tv", std::nullopt},
        {QString(header) + "#HttpOnly_youtube.com\tTRUE\t/\tTRUE\t0\tSID\tv", std::nullopt},
        {QString(header) + ".GOOGLE.com\tTRUE\t/\tTRUE\t0\tSID\tv", std::nullopt},
        {QString(header) + "accounts.google.com\tTRUE\t/\tTRUE\t0\tSID\tv", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CookieStorageService::validateYouTubeCookieFile(c.text), c.message) << c.text.toStdString();
    }
}
