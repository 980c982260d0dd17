// The plug-in on Linux against a notification server of the test's own on the private session
// bus: the toast reaches the server as a Notify with its title, body, picture and a "default"
// action; a click comes back as "activated" with the toast's payload and launch arguments; a
// closing as the dismissal of its reason; a missing server is a failure of the call, not a crash.

#include "corvane_plugin.h"

#include <corvane/channel_error.h>
#include <corvane/method_channel.h>
#include <corvane/method_channel_windows_notification.h>
#include <corvane/windows_notification.h>

#include "support/await.h"
#include "support/qt_printing.h"
#include "support/test_notification_server.h"

#include <QDBusConnection>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using test_support::await;
using test_support::waitUntil;

namespace {

class FreedesktopPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "these tests run on a private session bus";
        registerCorvanePlugin(&hub);
    }
    void TearDown() override { unregisterCorvanePlugin(&hub); }

    NotificationMessage toast(const QString& tag) {
        NotificationMessage message;
        message.tag = tag;
        message.title = u"Clip été"_s;
        message.body = u"Download completed. Click to view it in Downloads."_s;
        message.heroImage = picture;
        message.attribution = u"Tavrane"_s;
        message.group = u"downloads"_s;
        message.launch = u"open-downloads"_s;
        return message;
    }

    QTemporaryDir folder;
    QString picture = folder.filePath(u"cover.png"_s);
    MethodChannelHub hub;
    MethodChannelWindowsNotification backend{&hub};
    WindowsNotification facade{u"Quillet.Tavrane"_s, &backend};
};

TEST_F(FreedesktopPlugin, ToastsBecomeNotificationsAndClicksAndClosingsComeBack) {
    test_support::TestNotificationServer server;
    ASSERT_TRUE(server.start());
    QList<NotificationCallbackDetails> events;
    await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"Tavrane"_s, u"/opt/tavrane/icon.ico"_s, &backend));
    await(facade.setCallback([&events](const NotificationCallbackDetails& details) { events.append(details); }));

    await(facade.showNotificationPluginTemplate(toast(u"download-1"_s)));
    ASSERT_EQ(server.received().size(), 1);
    const test_support::ReceivedNotification first = server.received().first();
    EXPECT_EQ(first.appName, u"Tavrane"_s);
    EXPECT_EQ(first.appIcon, u"/opt/tavrane/icon.ico"_s);
    EXPECT_EQ(first.summary, u"Clip été"_s);
    EXPECT_EQ(first.body, u"Download completed. Click to view it in Downloads."_s);
    EXPECT_EQ(first.actions, (QStringList{u"default"_s, QString()}));
    EXPECT_EQ(first.hints.value(u"image-path"_s).toString(), picture);
    EXPECT_EQ(first.replacesId, 0u);

    // The same tag and group again takes the place of the one shown.
    await(facade.showNotificationPluginTemplate(toast(u"download-1"_s)));
    ASSERT_EQ(server.received().size(), 2);
    EXPECT_EQ(server.received()[1].replacesId, first.id);

    server.click(first.id);
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    // The closing that follows a click is no dismissal: the next event is the first closing below.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].event, NotificationEvent::activated);
    EXPECT_EQ(events[0].arguments, u"open-downloads"_s);
    EXPECT_EQ(events[0].payload, toast(u"download-1"_s));

    await(facade.showNotificationPluginTemplate(toast(u"download-2"_s)));
    await(facade.showNotificationPluginTemplate(toast(u"download-3"_s)));
    await(facade.showNotificationPluginTemplate(toast(u"download-4"_s)));
    const int count = server.received().size();
    server.closeWith(server.received()[count - 3].id, 1);
    server.closeWith(server.received()[count - 2].id, 2);
    server.closeWith(server.received()[count - 1].id, 3);
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events[1].event, NotificationEvent::dismissedByTimeout);
    EXPECT_EQ(events[2].event, NotificationEvent::dismissedByUser);
    EXPECT_EQ(events[3].event, NotificationEvent::dismissedByApp);
    EXPECT_EQ(events[3].payload.tag, u"download-4"_s);
}

TEST_F(FreedesktopPlugin, AMissingServerIsAFailureOfTheCall) {
    await(facade.setCallback([](const NotificationCallbackDetails&) {}));
    try {
        await(facade.showNotificationPluginTemplate(toast(u"download-9"_s)));
        FAIL() << "a toast was taken without a server";
    } catch (const ChannelError& error) {
        EXPECT_EQ(error.code(), u"notify_failed"_s);
    }
}

}  // namespace
