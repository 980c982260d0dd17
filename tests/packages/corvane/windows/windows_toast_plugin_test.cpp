// The plug-in's channel side on Windows, over a stand-in for its Windows calls: registration and
// toasts reach Windows with the channel's values; a toast's events, raised on a thread of
// Windows' own, come back on the UI thread as the channel's events with the toast's payload; a
// toast of the same tag and group replaces the earlier one; failures of Windows calls are
// failures of the channel call, and a toast Windows fails to show later is dropped.

#include "windows/windows_toast_plugin.h"
#include "fake_windows_toasts.h"

#include <corvane/channel_error.h>
#include <corvane/method_channel.h>
#include <corvane/method_channel_windows_notification.h>
#include <corvane/toast_xml.h>
#include <corvane/windows_notification.h>

#include "support/await.h"
#include "support/qt_printing.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using corvane::windows_toast::ToastEvent;
using corvane::windows_toast::ToastEventKind;
using test_support::await;
using test_support::waitUntil;

namespace {

constexpr std::int32_t kClassNotRegistered = static_cast<std::int32_t>(0x80040154u);

class WindowsToastChannel : public ::testing::Test {
protected:
    void SetUp() override {
        fake_windows_toasts::reset();
        hub.setPluginHandler(u"windows_notification"_s, [plugin = plugin](QString method, ChannelValue arguments) {
            return plugin->handle(std::move(method), std::move(arguments));
        });
        await(facade.setCallback([this](const NotificationCallbackDetails& details) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread()) << "an event off the UI thread";
            events.append(details);
        }));
    }
    void TearDown() override {
        hub.setPluginHandler(u"windows_notification"_s, {});
        plugin.reset();
        EXPECT_EQ(fake_windows_toasts::held(), 0);
    }

    static NotificationMessage toast(const QString& tag, std::optional<QString> group = u"downloads"_s) {
        NotificationMessage message;
        message.tag = tag;
        message.title = u"Clip été 🎬"_s;
        message.group = std::move(group);
        message.launch = u"open-downloads"_s;
        return message;
    }

    MethodChannelHub hub;
    std::shared_ptr<WindowsToastPlugin> plugin = std::make_shared<WindowsToastPlugin>(hub);
    MethodChannelWindowsNotification backend{&hub};
    WindowsNotification facade{u"Quillet.Tavrane"_s, &backend};
    QList<NotificationCallbackDetails> events;
};

TEST_F(WindowsToastChannel, RegistrationReachesWindowsAndItsFailuresReachTheCaller) {
    await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"Tavrane"_s, u"C:\\Tavrane\\tray.png"_s, &backend));
    await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"Tavrane"_s, std::nullopt, &backend));
    ASSERT_EQ(fake_windows_toasts::registrations().size(), 2u);
    EXPECT_EQ(fake_windows_toasts::registrations()[0].id, L"Quillet.Tavrane");
    EXPECT_EQ(fake_windows_toasts::registrations()[0].displayName, L"Tavrane");
    EXPECT_EQ(fake_windows_toasts::registrations()[0].iconPath, L"C:\\Tavrane\\tray.png");
    EXPECT_EQ(fake_windows_toasts::registrations()[1].iconPath, L"");

    fake_windows_toasts::failNextRegistration(static_cast<std::int32_t>(0x80070005u));
    try {
        await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"Tavrane"_s, std::nullopt, &backend));
        FAIL() << "a failed registration was reported as done";
    } catch (const ChannelError& error) {
        EXPECT_EQ(error.code(), u"register_failed"_s);
        EXPECT_EQ(error.message(), u"Creating the application ID's registry key failed (HRESULT 0x80070005)"_s);
    }
}

TEST_F(WindowsToastChannel, AClickOnAnotherThreadComesBackAsActivatedWithThePayload) {
    await(facade.showNotificationPluginTemplate(toast(u"download-1"_s)));
    ASSERT_EQ(fake_windows_toasts::shown().size(), 1u);
    const windows_toast::ToastRequest& request = fake_windows_toasts::shown()[0].request;
    EXPECT_EQ(QString::fromStdWString(request.xml), buildPluginTemplateXml(toast(u"download-1"_s)));
    EXPECT_EQ(request.tag, L"download-1");
    EXPECT_EQ(request.group, L"downloads");
    EXPECT_EQ(request.applicationId, L"Quillet.Tavrane");
    EXPECT_EQ(fake_windows_toasts::held(), 1);

    // The toast XML has no launch text: Windows reports empty arguments, the launch stands in.
    fake_windows_toasts::raise(0, ToastEvent{ToastEventKind::activated, L"", 0});
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events[0].event, NotificationEvent::activated);
    EXPECT_EQ(events[0].arguments, u"open-downloads"_s);
    EXPECT_EQ(events[0].payload, toast(u"download-1"_s));
    EXPECT_EQ(fake_windows_toasts::held(), 0);

    // Arguments Windows does report are passed on as they are; a toast reports once.
    await(facade.showNotificationPluginTemplate(toast(u"download-2"_s)));
    fake_windows_toasts::raise(1, ToastEvent{ToastEventKind::activated, L"action=open", 0});
    fake_windows_toasts::raise(1, ToastEvent{ToastEventKind::dismissedByUser, L"", 0});
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    QTest::qWait(50);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].arguments, u"action=open"_s);
}

TEST_F(WindowsToastChannel, DismissalsComeBackByTheirReason) {
    const struct {
        ToastEventKind kind;
        NotificationEvent event;
    } cases[] = {
        {ToastEventKind::dismissedByUser, NotificationEvent::dismissedByUser},
        {ToastEventKind::dismissedByApp, NotificationEvent::dismissedByApp},
        {ToastEventKind::dismissedByTimeout, NotificationEvent::dismissedByTimeout},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        await(facade.showNotificationPluginTemplate(toast(u"download-%1"_s.arg(i))));
        fake_windows_toasts::raise(i, ToastEvent{cases[i].kind, L"", 0});
        ASSERT_TRUE(waitUntil([&] { return events.size() == static_cast<qsizetype>(i + 1); }));
        EXPECT_EQ(events[i].event, cases[i].event);
        EXPECT_EQ(events[i].payload.tag, u"download-%1"_s.arg(i));
    }
}

TEST_F(WindowsToastChannel, AToastOfTheSameTagAndGroupTakesThePlaceOfTheEarlierOne) {
    await(facade.showNotificationPluginTemplate(toast(u"download-7"_s)));
    await(facade.showNotificationPluginTemplate(toast(u"download-7"_s, std::nullopt)));  // another group
    EXPECT_EQ(fake_windows_toasts::held(), 2);
    await(facade.showNotificationPluginTemplate(toast(u"download-7"_s)));
    EXPECT_EQ(fake_windows_toasts::held(), 2);

    // The replaced toast has nothing more to say; the one in its place does.
    fake_windows_toasts::raise(0, ToastEvent{ToastEventKind::dismissedByApp, L"", 0});
    fake_windows_toasts::raise(2, ToastEvent{ToastEventKind::dismissedByTimeout, L"", 0});
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    QTest::qWait(50);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].event, NotificationEvent::dismissedByTimeout);
    fake_windows_toasts::raise(1, ToastEvent{ToastEventKind::dismissedByUser, L"", 0});
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
}

TEST_F(WindowsToastChannel, WindowsFailuresFailTheCallOrDropTheToast) {
    fake_windows_toasts::failNextShow(kClassNotRegistered);
    try {
        await(facade.showNotificationPluginTemplate(toast(u"download-1"_s)));
        FAIL() << "a toast Windows did not take was reported as shown";
    } catch (const ChannelError& error) {
        EXPECT_EQ(error.code(), u"show_failed"_s);
        EXPECT_EQ(error.message(), u"Creating the XmlDocument failed (HRESULT 0x80040154)"_s);
    }
    EXPECT_TRUE(fake_windows_toasts::shown().empty());

    // Taken, then failed: no event reaches the application, and the toast is let go.
    await(facade.showNotificationPluginTemplate(toast(u"download-2"_s)));
    fake_windows_toasts::raise(0, ToastEvent{ToastEventKind::failed, L"", kClassNotRegistered});
    ASSERT_TRUE(waitUntil([&] { return fake_windows_toasts::held() == 0; }));
    QTest::qWait(50);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(WindowsToastChannel, AnEventAfterThePlugInIsGoneIsDropped) {
    await(facade.showNotificationPluginTemplate(toast(u"download-1"_s)));
    hub.setPluginHandler(u"windows_notification"_s, {});
    plugin.reset();
    // The stand-in's record of the toast keeps its sink, as Windows keeps the handler.
    fake_windows_toasts::raise(0, ToastEvent{ToastEventKind::activated, L"", 0});
    QTest::qWait(50);
    EXPECT_TRUE(events.isEmpty());
}

}  // namespace
