// The toast client: the XML it writes (exactly), the payload and the "show_toast" arguments it
// sends, the checks of the registration, and the events it passes on or drops.

#include <corvane/channel_error.h>
#include <corvane/method_channel.h>
#include <corvane/method_channel_windows_notification.h>
#include <corvane/toast_xml.h>
#include <corvane/windows_notification.h>

#include "support/await.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using test_support::await;

namespace {

// The tag is set but appears nowhere in the XML, and each unset text or picture leaves out its
// whole element instead of writing an empty one. The comparison covers the full string, so
// indentation, attribute order and the final newline are part of what is fixed here.
TEST(ToastXml, AMessageWithOnlyTagAndTitleWritesTheFixedFrameAndTheTitle) {
    NotificationMessage message;
    message.tag = u"t"_s;
    message.title = u"Clip"_s;
    EXPECT_EQ(buildPluginTemplateXml(message),
              u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<toast activationType=\"foreground\">\n"
              "  <visual>\n"
              "    <binding template=\"ToastGeneric\">\n"
              "      <text>Clip</text>\n"
              "    </binding>\n"
              "  </visual>\n"
              "</toast>\n"_s);
}

// The expected order is hero picture, title, body, logo, large picture, attribution, whatever
// order the fields are assigned in. The inputs hold all five characters XML reserves: a quote in
// the picture's path becomes &quot; inside an attribute, and &, ', < and > are replaced in the
// title. Backslashes, the emoji and the umlaut stay as they are.
TEST(ToastXml, EveryFieldInItsPlaceAndEscaped) {
    NotificationMessage message;
    message.tag = u"t"_s;
    message.heroImage = u"C:\\pics\\say \"hi\".png"_s;
    message.title = u"Tom & Jerry's <best>"_s;
    message.body = u""_s;  // an empty text counts as set
    message.image = u"logo.png"_s;
    message.largeImage = u"large.png"_s;
    message.attribution = u"Tavrane \U0001F3AC ü"_s;
    EXPECT_EQ(buildPluginTemplateXml(message),
              u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<toast activationType=\"foreground\">\n"
              "  <visual>\n"
              "    <binding template=\"ToastGeneric\">\n"
              "      <image placement=\"hero\" src=\"C:\\pics\\say &quot;hi&quot;.png\"/>\n"
              "      <text>Tom &amp; Jerry&apos;s &lt;best&gt;</text>\n"
              "      <text></text>\n"
              "      <image placement=\"appLogoOverride\" hint-crop=\"circle\" src=\"logo.png\"/>\n"
              "      <image src=\"large.png\"/>\n"
              "      <text placement=\"attribution\">Tavrane \U0001F3AC ü</text>\n"
              "    </binding>\n"
              "  </visual>\n"
              "</toast>\n"_s);
}

TEST(ToastXml, LoneSurrogatesAndControlCharactersPassUnchanged) {
    const QString text = QString(QChar(0xD800)) + u"\t\x01"_s;
    EXPECT_EQ(escapeXml(text), text);
}

TEST(NotificationMessageTest, ThePayloadHoldsAllElevenKeysInOrderWithNullForMissingValues) {
    NotificationMessage message;
    message.tag = u"download-42"_s;
    message.title = u"Clip"_s;
    message.launch = u"open-downloads"_s;
    // Comparing the dumped text instead of the parsed value makes the key order count as well.
    // Unset fields are written as null, unlike the optional "show_toast" arguments, which are left
    // out.
    EXPECT_EQ(message.toPayloadMap().dump(),
              R"({"title":"Clip","body":null,"tag":"download-42","image":null,"largeImage":null,"heroImage":null,)"
              R"("attribution":null,"group":null,"launch":"open-downloads","templateType":"plugin","payload":{}})");
    // The way back must turn each null into an unset field again, or the rebuilt message would
    // differ from the original.
    EXPECT_EQ(NotificationMessage::fromCallbackPayload(QString::fromStdString(message.toPayloadMap().dump())), message);
}

TEST(NotificationMessageTest, PayloadsOfAnotherShapeAreRefused) {
    // In turn: text that does not parse, an array at the top, an object without a tag, a tag that
    // is a number, an unknown template type, a title that is a number, and an inner payload that
    // is an array.
    for (const char* text :
         {"not json", "[]", "{}", R"({"tag":1,"templateType":"plugin"})", R"({"tag":"t","templateType":"other"})",
          R"({"tag":"t","templateType":"plugin","title":3})", R"({"tag":"t","templateType":"plugin","payload":[]})"}) {
        EXPECT_THROW(NotificationMessage::fromCallbackPayload(QString::fromUtf8(text)), PayloadError) << text;
    }
    // A tag and a known template type are enough: the other keys may be missing, and a null inner
    // payload is read as an empty one, whereas the array above is refused.
    const NotificationMessage minimal =
        NotificationMessage::fromCallbackPayload(uR"({"tag":"t","templateType":"custom","payload":null})"_s);
    EXPECT_EQ(minimal.templateType, TemplateType::custom);
    EXPECT_TRUE(minimal.payload.empty());
}

// A plug-in of the test on a hub of its own: records the calls and sends events back.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler takes its parameters by value, so the coroutine's frame owns them. Because
        // the lambda is a coroutine, its exception is kept in the task and surfaces where the task
        // is awaited, not where the handler is called.
        hub.setPluginHandler(u"windows_notification"_s,
                             [this](QString method, ChannelValue arguments) -> QCoro::Task<ChannelValue> {
                                 // Recorded before the failure check, so a refused call is still
                                 // counted in calls.
                                 calls.append({method, arguments});
                                 if (method == failingMethod) {
                                     throw ChannelError(u"denied"_s, u"the plug-in refused"_s);
                                 }
                                 co_return ChannelValue();
                             });
    }
    // Plays the plug-in's part: it calls into the application over the hub and waits for the
    // answer. Tests can therefore look at the callback's results right after it returns, and an
    // error answer is thrown here.
    ChannelValue event(const QString& name, ChannelValue arguments) {
        return await(hub.callApplication(u"windows_notification"_s, name, std::move(arguments)));
    }

    // The declaration order matters: backend takes the hub's address and facade takes the
    // backend's, so each is built after, and destroyed before, the object it points to.
    MethodChannelHub hub;
    MethodChannelWindowsNotification backend{&hub};
    WindowsNotification facade{u"Quillet.Tavrane"_s, &backend};
    QList<std::pair<QString, ChannelValue>> calls;
    QString failingMethod;
};

TEST_F(ChannelTest, ShowToastSendsItsKeysInOrderAndOnlyTheGivenOptionalOnes) {
    NotificationMessage message;
    message.tag = u"download-7"_s;
    message.title = u"Clip"_s;
    await(facade.showNotificationPluginTemplate(message));
    message.group = u"downloads"_s;
    message.launch = u"open-downloads"_s;
    await(facade.showNotificationPluginTemplate(message));

    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].first, u"show_toast"_s);
    std::vector<std::string> keys;
    for (const auto& [key, value] : calls[0].second.items()) {
        keys.push_back(key);
    }
    // The optional keys are absent here, not null. Once set, as in the second call, they go
    // between "payload" and "application_id", which stays last.
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "template", "payload", "application_id"}));
    keys.clear();
    for (const auto& [key, value] : calls[1].second.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "template", "payload", "group", "launch", "application_id"}));
    // The application ID comes from the facade's constructor; the message has no such field.
    EXPECT_EQ(calls[1].second["application_id"], "Quillet.Tavrane");
    EXPECT_EQ(calls[1].second["template"], buildPluginTemplateXml(message).toStdString());
    // The payload travels as JSON text inside a string, not as a nested object, so the plug-in can
    // hand it back unchanged with an event.
    EXPECT_EQ(calls[1].second["payload"], message.toPayloadMap().dump());
}

TEST_F(ChannelTest, RegistrationChecksItsArgumentsBeforeSendingAnything) {
    try {
        await(WindowsNotification::registerAumid(u"Quillet Tavrane"_s, u"Tavrane"_s, std::nullopt, &backend));
        FAIL() << "an ID with a space was taken";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), u"aumid"_s);
        EXPECT_EQ(error.message(), u"must not contain whitespace"_s);
        EXPECT_EQ(error.value(), u"Quillet Tavrane"_s);
    }
    try {
        // Three spaces count as empty: a display name needs at least one character that is not
        // blank.
        await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"   "_s, std::nullopt, &backend));
        FAIL() << "a blank display name was taken";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), u"displayName"_s);
        EXPECT_EQ(error.message(), u"must not be empty"_s);
    }
    // Both refusals happened on this side of the channel; the plug-in's handler saw neither.
    EXPECT_TRUE(calls.isEmpty());

    // Only the space is refused: a tab passes this check.
    await(WindowsNotification::registerAumid(u"Quillet\tTavrane"_s, u"Tavrane"_s, u"/icons/icon.ico"_s, &backend));
    ASSERT_EQ(calls.size(), 1);
    // The expectation is a raw string, so its \t is a backslash and a letter: the way JSON writes
    // the real tab in the ID.
    EXPECT_EQ(calls[0].second.dump(),
              R"({"aumid":"Quillet\tTavrane","display_name":"Tavrane","icon_path":"/icons/icon.ico"})");
    await(WindowsNotification::registerAumid(u"Quillet.Tavrane"_s, u"Tavrane"_s, std::nullopt, &backend));
    EXPECT_FALSE(calls[1].second.contains("icon_path"));
}

TEST_F(ChannelTest, APlugInFailureReachesTheCallerAndAMissingPlugInIsAnError) {
    // Setting a callback sends "init" to the plug-in, so refusing that method makes setCallback
    // itself fail.
    failingMethod = u"init"_s;
    EXPECT_THROW(await(facade.setCallback([](const NotificationCallbackDetails&) {})), ChannelError);
    // An empty handler takes the plug-in off the channel; the hub then answers calls with the code
    // "unimplemented".
    hub.setPluginHandler(u"windows_notification"_s, {});
    NotificationMessage message;
    message.tag = u"t"_s;
    try {
        await(facade.showNotificationPluginTemplate(message));
        FAIL();
    } catch (const ChannelError& error) {
        EXPECT_EQ(error.code(), u"unimplemented"_s);
    }
}

TEST_F(ChannelTest, EventsReachTheCallbackOnlyWithAPayloadTheyCanRebuild) {
    QList<NotificationCallbackDetails> seen;
    // Must return without throwing, although the arguments would not make a valid payload either.
    event(u"activated"_s, ChannelValue::object());  // no callback yet: nothing happens
    await(facade.setCallback([&seen](const NotificationCallbackDetails& details) { seen.append(details); }));
    EXPECT_EQ(calls.first().first, u"init"_s);

    NotificationMessage message;
    message.tag = u"download-1"_s;
    message.launch = u"open-downloads"_s;
    const std::string payload = message.toPayloadMap().dump();
    event(u"activated"_s,
          ChannelValue{{"payload", payload}, {"arguments", "open-downloads"}, {"user_input", ChannelValue::object()}});
    event(u"dismissedByUser"_s, ChannelValue{{"payload", payload}});
    event(u"failed"_s, ChannelValue{{"payload", payload}});  // not an event name
    event(u"activated"_s, ChannelValue::object());           // no payload: "{}" has no tag
    event(u"activated"_s, ChannelValue{{"payload", "not json"}});
    // Five events were sent since the callback was set and two arrive. The other three are dropped
    // quietly: had they been answered with an error, event() would have thrown above.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].event, NotificationEvent::activated);
    EXPECT_EQ(seen[0].payload, message);
    EXPECT_EQ(seen[0].arguments, u"open-downloads"_s);
    EXPECT_EQ(seen[1].event, NotificationEvent::dismissedByUser);
    // Arguments missing from an event stay unset instead of becoming an empty string.
    EXPECT_EQ(seen[1].arguments, std::nullopt);

    // Malformed arguments are answered to the plug-in as the channel's error.
    EXPECT_THROW(event(u"activated"_s, ChannelValue::array()), ChannelError);
    // The type decides between dropping and failing: a payload that is text but not JSON was
    // dropped above, while a number in its place is an error. The same goes for a user input whose
    // value is a number.
    EXPECT_THROW(event(u"activated"_s, ChannelValue{{"payload", 5}}), ChannelError);
    EXPECT_THROW(event(u"activated"_s, ChannelValue{{"payload", payload}, {"user_input", {{"a", 1}}}}), ChannelError);
    EXPECT_EQ(seen.size(), 2);
}

}  // namespace
