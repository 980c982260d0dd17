// From a finished download to the downloads screen over a real session bus: with the window
// hidden in the tray, the completed download reaches the test's own notification server as a
// Notify with the download's fields; the server's ActionInvoked brings the window back on
// /downloads.

#include "shell_fixture.h"

#include "corvane_plugin.h"
#include "support/await.h"
#include "support/test_notification_server.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

class NotificationClick : public ShellFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        ShellFixture::SetUp();
        registerCorvanePlugin();
    }
    void TearDown() override {
        unregisterCorvanePlugin();
        ShellFixture::TearDown();
    }
};

TEST_F(NotificationClick, AClickOnTheNotificationRestoresTheWindowOnTheDownloadsScreen) {
    test_support::TestNotificationServer server;
    ASSERT_TRUE(server.start());
    start();
    ASSERT_TRUE(_notifications.initialized());
    _banners->setContext(bannerArea());
    _root->router()->go(u"/home"_s);

    const DownloadItem item = download(u"Concert été"_s, DownloadStatus::downloading);
    await(_shell->hideWindow());
    ASSERT_FALSE(_window->isVisible());
    setStatus(item, DownloadStatus::completed);
    ASSERT_TRUE(waitUntil([&] { return server.received().size() == 1; }, 10s));

    const test_support::ReceivedNotification shown = server.received().first();
    EXPECT_EQ(shown.appName, u"Tavrane"_s);
    EXPECT_EQ(shown.summary, u"Concert été"_s);
    EXPECT_EQ(shown.body, u"Download completed. Click to view it in Downloads."_s);
    EXPECT_EQ(shown.actions, (QStringList{u"default"_s, QString()}));

    // The server answers Notify over the application's own connection, where Qt short-cuts the
    // call: a click can reach the application before the reply that tells it the notification's
    // id, and is then ignored as one of another application's. A person never clicks that fast;
    // the test clicks again until the click is taken. Only the action is repeated: a closing
    // that followed an ignored click would arrive after the id and end the notification.
    QElapsedTimer sinceClick;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!_window->isVisible() && (!sinceClick.isValid() || sinceClick.hasExpired(50))) {
                server.invokeAction(shown.id);
                sinceClick.start();
            }
            return _window->isVisible();
        },
        10s));
    server.closeWith(shown.id, 2);
    ASSERT_TRUE(waitUntil([&] { return _root->router()->location() == u"/downloads"_s; }));
}

// In front, the window's banner tells of a finished download; only a download that finishes
// while the window is hidden reaches the server. What counts is where the window was when the
// download ended: here it goes away at once after, before the program announces the end.
// Offscreen, any window another part shows takes the activation, at a moment a busy machine
// decides: a download counts as ended in front only when the window was in front right then.
TEST_F(NotificationClick, NoNotificationWhileTheWindowIsInFront) {
    test_support::TestNotificationServer server;
    ASSERT_TRUE(server.start());
    start();
    // Registered first: before it, every notification is dropped, in front or not.
    ASSERT_TRUE(_notifications.initialized());
    _banners->setContext(bannerArea());
    const DownloadItem hidden = download(u"Finished in the tray"_s, DownloadStatus::downloading);

    // Connected after the banners: runs right after the program took in the end.
    std::optional<bool> frontAtEnd;
    auto watch = std::make_unique<QObject>();
    QObject::connect(_root->downloads(), &DownloadsNotifier::itemChanged, watch.get(),
                     [&](int row, DownloadFields fields) {
                         if ((fields & DownloadField::status) &&
                             _root->downloads()->items().at(row).status() == DownloadStatus::completed) {
                             frontAtEnd = _window->isVisible() && _window->isActive();
                             _window->hide();
                         }
                     });
    QStringList endedInFront;
    for (int attempt = 0; attempt < 5 && endedInFront.isEmpty(); ++attempt) {
        const QString title = u"Ended in front %1"_s.arg(attempt);
        const DownloadItem seen = download(title, DownloadStatus::downloading);
        _window->show();
        _window->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return _window->isActive(); }));
        frontAtEnd.reset();
        setStatus(seen, DownloadStatus::completed);
        ASSERT_TRUE(frontAtEnd.has_value());
        // Its own banner, not the one of its start: the program has announced the end.
        ASSERT_TRUE(waitUntil([&] { return shownBanner().mid(0, 2) == QStringList{u"Download ready"_s, title}; }));
        if (*frontAtEnd) {
            endedInFront << title;
        }
    }
    ASSERT_FALSE(endedInFront.isEmpty()) << "the window was never in front at a download's end";

    watch.reset();
    setStatus(hidden, DownloadStatus::completed);
    const auto received = [&](const QString& summary) {
        for (const auto& notification : server.received()) {
            if (notification.summary == summary) {
                return true;
            }
        }
        return false;
    };
    // Sent after any notification of the downloads before it, over the same connection.
    ASSERT_TRUE(waitUntil([&] { return received(u"Finished in the tray"_s); }, 10s));
    EXPECT_FALSE(received(endedInFront.first()));
}

TEST_F(NotificationClick, WithoutANotificationServerTheFailureIsOnlyLogged) {
    start();
    _banners->setContext(bannerArea());
    const DownloadItem item = download(u"Clip"_s, DownloadStatus::downloading);
    await(_shell->hideWindow());
    setStatus(item, DownloadStatus::completed);
    ASSERT_TRUE(
        waitUntil([&] { return logText().contains(u"Could not show the Windows download notification"_s); }, 15s));
}

}  // namespace
