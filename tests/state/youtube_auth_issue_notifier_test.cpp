/*
 * Counts the notifier's change signals with a spy across reports and clears, so a missing or extra
 * signal shows.
 */
#include "state/youtube_auth_issue_notifier.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(YouTubeAuthIssueNotifier, EveryReportNotifiesAndClearingNothingIsQuiet) {
    YouTubeAuthIssueNotifier notifier;
    QSignalSpy spy(&notifier, &YouTubeAuthIssueNotifier::changed);
    EXPECT_FALSE(notifier.hasIssue());

    notifier.clear();
    EXPECT_EQ(spy.count(), 0);

    notifier.report(QStringLiteral("YouTube sign-in is required"));
    // The same message again still signals, so the count is 2, not 1.
    notifier.report(QStringLiteral("YouTube sign-in is required"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(notifier.hasIssue());
    EXPECT_EQ(notifier.message(), QStringLiteral("YouTube sign-in is required"));

    // An issue is held now, so this clear signals: 2 becomes 3.
    notifier.clear();
    EXPECT_EQ(spy.count(), 3);
    EXPECT_FALSE(notifier.state().has_value());
}
