// The host objects the YouTube.js script brings into the engine, as the library uses them.
#include "fake_youtube.h"

#include "jarvel/handle_promises.h"
#include "jarvel/quick_js_runtime2.h"

#include "support/await.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests share one engine, as the script is loaded once for the suite. Globals that a test
// declares therefore stay for the tests after it, so new scripts should keep their names inside a
// function or choose unused ones.
class BridgeGlobals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runtime = new jarvel::QuickJsRuntime2({}, 8388608);
        // Promise support is switched on before the script runs; the last test relies on it to
        // wait for a promise.
        jarvel::HandlePromises::enableHandlePromises(*runtime);
        QFile script(youtube_js_test::scriptAsset());
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        ASSERT_FALSE(runtime->evaluate(QString::fromUtf8(script.readAll())).isError);
    }
    static void TearDownTestSuite() {
        delete runtime;
        // Cleared so that a new set-up starts from null and not from a dangling pointer.
        runtime = nullptr;
    }

    // Results are compared as text, so a number or boolean must be expected in its printed form,
    // such as "true false".
    static QString eval(const char* script) { return runtime->evaluate(QString::fromUtf8(script)).text; }

    static jarvel::QuickJsRuntime2* runtime;
};

jarvel::QuickJsRuntime2* BridgeGlobals::runtime = nullptr;

// typeof answers "undefined" for a missing name where a plain mention would throw, so a missing
// entry shows as a clear mismatch.
TEST_F(BridgeGlobals, TheEntryIsDefined) {
    EXPECT_EQ(eval("typeof tavraneYoutubeResolve"), QStringLiteral("function"));
}

// In the first case, the base path /p/q/r loses r, ".." removes q, "." adds nothing, and a/b
// remains, giving /p/a/b. The host is put in lower case and 443, the default port of https,
// disappears, while 8443 in a later case stays. Two cases change searchParams and search in turn,
// to show that each side follows the other.
TEST_F(BridgeGlobals, LinksParseResolveAndKeepTheirParametersInStep) {
    const struct {
        const char* expression;
        const char* text;
    } cases[] = {
        {"new URL('../a/./b?x=1#f', 'https://Host.Example:443/p/q/r').href", "https://host.example/p/a/b?x=1#f"},
        {"new URL('//other.example/z', 'https://h.example/p').href", "https://other.example/z"},
        {"new URL('?only', 'https://h.example/p/q').href", "https://h.example/p/q?only"},
        {"new URL('/youtubei/v1/player', 'https://www.youtube.com').origin", "https://www.youtube.com"},
        {"new URL('https://u:p@h.example:8443/x').host + ' ' + new URL('https://u:p@h.example:8443/x').username",
         "h.example:8443 u"},
        {"(() => { const u = new URL('https://h.example/p?a=1&b=2'); u.searchParams.set('a', 'x y');"
         " u.searchParams.append('c', '\\u00e9&'); return u.href; })()",
         "https://h.example/p?a=x+y&b=2&c=%C3%A9%26"},
        {"(() => { const u = new URL('https://h.example/p?a=1'); u.search = '?z=%41+b'; return "
         "u.searchParams.get('z'); })()",
         "A b"},
        {"new URLSearchParams({v: 'dQw4w9WgXcQ', list: 'PL1'}).toString()", "v=dQw4w9WgXcQ&list=PL1"},
        {"[...new URLSearchParams('?a=1&a=2&b').entries()].join(';')", "a,1;a,2;b,"},
        {"(() => { try { new URL('relative/only'); return 'parsed'; } catch (e) { return e.name; } })()", "TypeError"},
        {"URL.canParse('https://h.example') + ' ' + URL.canParse('nope')", "true false"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(eval(testCase.expression), QString::fromUtf8(testCase.text)) << testCase.expression;
    }
}

// The four characters take one, two, three and four bytes. The last is written as a surrogate
// pair, which must be joined into one code point before encoding.
TEST_F(BridgeGlobals, TextIsEncodedAndDecodedAsUtf8) {
    EXPECT_EQ(eval("Array.from(new TextEncoder().encode('a\\u00e9\\u20ac\\ud83d\\ude00')).join(',')"),
              QStringLiteral("97,195,169,226,130,172,240,159,152,128"));
    // The leading byte order mark is dropped. The stray 0xff gives one replacement character, and
    // the cut-off sequence e2 82 at the end gives one more, not two.
    EXPECT_EQ(eval("new TextDecoder().decode(new Uint8Array([0xef, 0xbb, 0xbf, 0x61, 0xc3, 0xa9, 0xff, 0xe2, 0x82]))"),
              QStringLiteral("a\u00e9\ufffd\ufffd"));
    // With fatal set, the same kind of cut-off input throws and is not replaced.
    EXPECT_EQ(
        eval("(() => { try { new TextDecoder('utf-8', {fatal: true}).decode(new Uint8Array([0xc3])); return 'ok'; }"
             " catch (e) { return e.name; } })()"),
        QStringLiteral("TypeError"));
    EXPECT_EQ(eval("(() => { try { new TextDecoder('latin1'); return 'ok'; } catch (e) { return e.name; } })()"),
              QStringLiteral("RangeError"));
}

TEST_F(BridgeGlobals, TimersCanBeClearedAndRepeat) {
    // The interval clears itself from inside its own third call, and the other timer has a
    // fractional delay and passes extra arguments on to its callback.
    eval(
        "var fired = []; const gone = setTimeout(() => fired.push('cleared'), 10); clearTimeout(gone);"
        "setTimeout((a, b) => fired.push(a + b), 5.7, 'x', 'y');"
        "var ticks = 0; const every = setInterval(() => { if (++ticks === 3) clearInterval(every); }, 5)");
    ASSERT_TRUE(
        test_support::waitUntil([] { return eval("ticks").toInt() == 3 && eval("fired.length") == QLatin1String("1"); },
                                std::chrono::seconds(5)));
    // The wait goes well past the 10 ms of the cleared timer and the 5 ms of the interval, so a
    // cleared timer that still fired, or a fourth tick, would show in the next check.
    QTest::qWait(50);
    EXPECT_EQ(eval("fired.join() + ' ' + ticks"), QStringLiteral("xy 3"));
}

TEST_F(BridgeGlobals, RequestsAndResponsesCarryTheirParts) {
    // Names are matched without regard to case and listed in sorted order, so b precedes x-a
    // although it was set later. Appended values are joined with a comma and a space, and the
    // number 3 becomes text.
    EXPECT_EQ(eval("(() => { const h = new Headers({'X-A': '1'}); h.append('x-a', '2'); h.set('B', 3);"
                   " return [...h].join(';'); })()"),
              QStringLiteral("b,3;x-a,1, 2"));
    EXPECT_EQ(eval("(() => { const r = new Request(new URL('https://h.example/p'), {method: 'post', body: 'b',"
                   " headers: {'Content-Type': 'application/json'}}); return [r.method, r.url, "
                   "r.headers.get('content-type')].join(' '); })()"),
              QStringLiteral("POST https://h.example/p application/json"));
    // text() gives a promise, so the value has to be awaited through handlePromise and cannot be
    // read by eval.
    EXPECT_EQ(test_support::await(jarvel::HandlePromises::handlePromise(
                                      *runtime, runtime->evaluate(QStringLiteral(
                                                    "new Response(atob('w6l0w6k='), {status: 201}).text()"
                                                    ".then(t => t + ' ' + new Response('', {status: 404}).ok)"))))
                  .text,
              QStringLiteral("\u00e9t\u00e9 false"));
}

}  // namespace
