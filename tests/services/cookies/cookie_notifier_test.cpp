#include "state/cookie_notifier.h"
#include "cookie_fixture.h"

#include <QSignalSpy>

using test_support::await;

class CookieNotifierTest : public CookieFixture {};

TEST_F(CookieNotifierTest, EveryChangeGivesOneFreshStateAndFailuresLeaveItAsItWas) {
    await(_service->initialize());
    CookieNotifier notifier(*_service);
    QSignalSpy changed(&notifier, &CookieNotifier::stateChanged);

    await(notifier.addCookie(account("a", "A", "secret")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(notifier.state().cookies().size(), 1);
    EXPECT_EQ(notifier.state().selectedCookie()->name(), "A");
    EXPECT_EQ(notifier.selectedCookieIdForView(), "a");
    const QVariantMap shown = notifier.cookiesForView().first().toMap();
    EXPECT_EQ(shown.value("name").toString(), "A");
    EXPECT_FALSE(shown.contains("content"));

    await(notifier.clearSelection());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(notifier.state().selectedCookie(), std::nullopt);

    EXPECT_THROW(await(notifier.addCookie(account("bad id"))), InvalidArgumentError);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(notifier.state().cookies().size(), 1);

    // A change made on the service directly is not seen until the next change through the holder.
    await(_service->clearAll());
    EXPECT_EQ(notifier.state().cookies().size(), 1);
}

// A removal whose cookies were deleted but whose index could not be written leaves the account
// gone, as its message says: the list shows that at once, not only after the next start.
TEST_F(CookieNotifierTest, APartlySavedRemovalShowsTheAccountGone) {
    await(_service->initialize());
    await(_service->addCookie(account("a", "A", "A text")));
    await(_service->addCookie(account("b", "B", "B text")));
    restartWhereNoChangeCanBeUndone();
    CookieNotifier notifier(*_service);
    ASSERT_EQ(notifier.state().cookies().size(), 2);
    QSignalSpy changed(&notifier, &CookieNotifier::stateChanged);

    try {
        await(notifier.deleteCookie("a"));
        ADD_FAILURE() << "reported as done";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), CookieStorageService::partlySavedMessage(CookieStorageService::TextChange::remove));
    }
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(notifier.cookiesForView().size(), 1);
    EXPECT_EQ(notifier.cookiesForView().first().toMap().value("id").toString(), "b");
    EXPECT_EQ(notifier.selectedCookieIdForView(), "b");
}
