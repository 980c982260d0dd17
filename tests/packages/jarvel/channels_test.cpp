// Host channels through sendMessage, console output and one-shot timers.
#include "runtime_fixture.h"

#include "jarvel/js_future.h"

#include <QTimer>

using namespace jarvel;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using Channels = RuntimeFixture;

TEST_F(Channels, HandlersGetTheDecodedMessageAndAnswerSynchronously) {
    HostValue received;
    ASSERT_TRUE(runtime->setupBridge(QStringLiteral("Echo"), [&](const HostValue& message) {
        received = message;
        // 1 << 40 is 1099511627776, too large for 32 bits. It shows that a wide integer reaches
        // the script as a plain number, and that on its way back it is a double, hence the ".0" in
        // the expected text.
        return HostValue::map({{"got", message}, {"bytes", QByteArray("\x01\x02", 2)}, {"big", std::int64_t{1} << 40}});
    }));
    const JsEvalResult result = eval(
        "var answer = sendMessage('Echo', JSON.stringify({text: 'Grüße', list: [1, 2.5, null], flag: false}));"
        "[answer.got.text, answer.got.list[1], new Uint8Array(answer.bytes)[1], answer.big, typeof answer.big]");
    // The handler has run by the time sendMessage returns, so received is already filled. Whole
    // numbers stay integers (1) while 2.5 is a double.
    EXPECT_EQ(received.toText(), QStringLiteral("{text: Grüße, list: [1, 2.5, null], flag: false}"));
    EXPECT_EQ(result.text, QStringLiteral("[Grüße, 2.5, 2, 1099511627776.0, number]"));
}

TEST_F(Channels, ChannelNamesAreTakenOncePerRuntime) {
    // ConsoleLog and SetTimeout are taken before a test registers anything, so a script's console
    // and timers can't be redirected by a later setupBridge.
    EXPECT_FALSE(runtime->setupBridge(QStringLiteral("ConsoleLog"), [](const HostValue&) { return HostValue(); }));
    EXPECT_FALSE(runtime->setupBridge(QStringLiteral("SetTimeout"), [](const HostValue&) { return HostValue(); }));
    EXPECT_TRUE(runtime->setupBridge(QStringLiteral("Mine"), [](const HostValue&) { return HostValue(1); }));
    // A refused registration leaves the first handler in place: the call below still answers 1,
    // not 2.
    EXPECT_FALSE(runtime->setupBridge(QStringLiteral("Mine"), [](const HostValue&) { return HostValue(2); }));
    EXPECT_EQ(eval("sendMessage('Mine', '{}')").text, QStringLiteral("1"));

    // Another runtime has its own names.
    QuickJsRuntime2 other;
    EXPECT_TRUE(other.setupBridge(QStringLiteral("Mine"), [](const HostValue&) { return HostValue(3); }));
    EXPECT_EQ(other.evaluate(QStringLiteral("sendMessage('Mine', '{}')")).text, QStringLiteral("3"));
}

TEST_F(Channels, MissingChannelsAndBadMessagesReachTheScript) {
    CaptureStdout();
    // A channel without a handler isn't an error for the script: the call gives undefined and a
    // line goes to standard output.
    EXPECT_EQ(eval("typeof sendMessage('Nobody', '{}')").text, QStringLiteral("undefined"));
    EXPECT_EQ(GetCapturedStdout(), "No channel Nobody registered\n");

    runtime->setupBridge(QStringLiteral("Strict"),
                         [](const HostValue&) -> HostValue { throw std::runtime_error("the handler refused"); });
    // Each failing call adds three entries: whether it is an Error, its name and its message. The
    // name is empty, which is why the expected text has nothing between two commas. The calls
    // cover a handler that throws, a message that isn't JSON, and a missing message argument.
    const JsEvalResult caught = eval(
        "var seen = []; for (const call of [() => sendMessage('Strict', '{}'), () => sendMessage('Strict', '{bad'),"
        " () => sendMessage('Strict')]) { try { call(); } catch (e) { seen.push(e instanceof Error, e.name, "
        "e.message); } }"
        "seen");
    EXPECT_EQ(caught.text,
              QStringLiteral("[true, , the handler refused, true, , the message on channel Strict is not valid JSON,"
                             " true, , sendMessage expects a channel name and a message text]"));
}

TEST_F(Channels, FutureAnswersBecomePromises) {
    auto pending = JsFuture::create();
    runtime->setupBridge(QStringLiteral("Later"), [&](const HostValue& message) -> HostValue {
        // A key that is absent reads as null, so '{}' takes the pending answer and {"fail": true}
        // goes on to the failed one.
        if (message[QStringLiteral("fail")].isNull()) {
            return pending;
        }
        auto failed = JsFuture::create();
        // This future has failed before the script ever sees it, so the promise must also reject
        // when no later completion follows.
        failed->fail(HostFailure{std::make_exception_ptr(std::runtime_error("network down"))});
        return failed;
    });
    // Completes after sendMessage has returned, so the script's then has to wait on a promise that
    // is really pending.
    QTimer::singleShot(30, [pending] { pending->complete(HostValue::map({{"status", 200}})); });
    EXPECT_EQ(settle("sendMessage('Later', '{}').then(r => 'status ' + r.status)").text, QStringLiteral("status 200"));
    EXPECT_EQ(settle("sendMessage('Later', '{\"fail\": true}').catch(e => e.message)").text,
              QStringLiteral("network down"));
}

TEST_F(Channels, ConsolePrintsTextFormsOnOneLine) {
    CaptureStdout();
    eval("console.log('text', 42, {a: [1, 'b']}); console.warn('careful'); console.error('bad', null)");
    // Arguments are joined by one space and each call ends its own line. The warn and error calls
    // go to standard output as well, in call order.
    EXPECT_EQ(GetCapturedStdout(), "text 42 {a: [1, b]}\ncareful\nbad null\n");
    // An argument that refers to itself makes the log call throw, so the script ends in an error.
    const JsEvalResult cyclic = eval("var c = {}; c.c = c; console.log(c)");
    EXPECT_TRUE(cyclic.isError);
    EXPECT_TRUE(cyclic.text.startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(eval("typeof console.info").text == QStringLiteral("undefined"));
}

TEST_F(Channels, TimersRunTheirCallbackOnce) {
    eval(
        "var fired = []; setTimeout(() => fired.push('later'), 30); setTimeout(() => fired.push('now'));"
        "setTimeout(() => fired.push('negative'), -5)");
    ASSERT_TRUE(test_support::waitUntil([&] { return eval("fired.length").text == QStringLiteral("3"); },
                                        std::chrono::seconds(5)));
    // The missing delay and the -5 both run ahead of the 30 ms timer, in the order they were set,
    // although 'later' was set first.
    EXPECT_EQ(eval("fired").text, QStringLiteral("[now, negative, later]"));
    // A callback's entry leaves the table once it has run, so finished timers don't pile up.
    EXPECT_EQ(eval("Object.keys(__NATIVE_VELK_JS__setTimeoutCallbacks).length").text, QStringLiteral("0"));
}

TEST_F(Channels, TimerMessagesAreCheckedBeforeAnythingRuns) {
    CaptureStdout();
    // Four messages are refused: a fractional delay, an index text that would close the bracket
    // and call evil() if it were placed in a script, an index that is a number, and a message that
    // is an array. Each must print one line and run nothing.
    eval(
        "var ran = false; globalThis.evil = () => { ran = true; return 0; };"
        "setTimeout(() => { ran = true; }, 1.5);"
        "sendMessage('SetTimeout', JSON.stringify({timeoutIndex: '0]; evil(); "
        "__NATIVE_VELK_JS__setTimeoutCallbacks[0'}));"
        "sendMessage('SetTimeout', JSON.stringify({timeoutIndex: 3}));"
        "sendMessage('SetTimeout', '[1]');");
    // A timer set after the refused ones, and due after any of them, fires first and alone.
    eval("var later = false; setTimeout(() => { later = true; }, 5)");
    // Waiting for the 5 ms timer gives a wrongly accepted 1.5 ms timer time to fire, so ran being
    // false afterwards means something.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return eval("later").text == QStringLiteral("true"); }, std::chrono::seconds(5)));
    EXPECT_EQ(eval("ran").text, QStringLiteral("false"));
    const QStringList lines = QString::fromStdString(GetCapturedStdout()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Erro no setTimeout: the timer delay 1.5 is not an integer"));
    // Only the start is compared, enough to show that the index text is quoted in the message and
    // not run.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Erro no setTimeout: the timer index 0]; evil();")));
    EXPECT_EQ(lines[2], QStringLiteral("Erro no setTimeout: the timer index is missing or not a text"));
    EXPECT_EQ(lines[3], QStringLiteral("Erro no setTimeout: the timer message is not an object"));
}

TEST_F(Channels, UnhandledRejectionsReachTheHandler) {
    // The third promise gets its catch before it is rejected, so only the first two count as
    // unhandled and 'kept' must not appear.
    eval(
        "Promise.reject(new Error('lost')); Promise.reject('plain');"
        "var reject; var handled = new Promise((_, r) => reject = r); handled.catch(() => 1); reject('kept')");
    runtime->dispatch();
    ASSERT_EQ(rejections.size(), 2u);
    EXPECT_TRUE(rejections[0].startsWith(QStringLiteral("Error: lost")));
    EXPECT_EQ(rejections[1], QStringLiteral("plain"));
}

TEST_F(Channels, ModulesAreRequestedFromTheHostWhichHasNone) {
    EXPECT_THROW(settle("import('anything')"), JSError);
    // The check above covers only the exception's type; the import is run again to read its
    // message.
    try {
        settle("import('anything')");
    } catch (const JSError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("No ModuleHandler"));
    }
}
