// Scripts through evaluate: results and errors as the application sees them.
#include "runtime_fixture.h"

using namespace jarvel;

using Evaluate = RuntimeFixture;

TEST_F(Evaluate, ResultsComeBackAsHostValuesWithTheirTextForm) {
    struct Case {
        const char* script;
        const char* text;
    };
    // Whole numbers print bare only while they fit 32 bits: 2 ** 31 is 2147483648, one past the
    // largest such integer, so it comes back as a double with ".0". 3.5 * 2 stays a double too and
    // prints 7.0. A script without a completion value gives null, as undefined does, and a text is
    // cut at its first NUL.
    const Case cases[] = {
        {"", "null"},
        {"var declared = 1;", "null"},
        {"1 + 2", "3"},
        {"0.1 + 0.2", "0.30000000000000004"},
        {"2 ** 31", "2147483648.0"},
        {"3.5 * 2", "7.0"},
        {"'Grüße, мир, 世界 🎉'", "Grüße, мир, 世界 🎉"},
        {"'abc' + 'def'.repeat(3)", "abcdefdefdef"},
        {"true", "true"},
        {"null", "null"},
        {"undefined", "null"},
        {"({a: 1})", "{a: 1}"},
        {"({z: 1, a: [true, null, 'x'], m: {n: 2.5}})", "{z: 1, a: [true, null, x], m: {n: 2.5}}"},
        {"[1, [2, [3]]]", "[1, [2, [3]]]"},
        {"new Uint8Array([1, 2, 255]).buffer", "[1, 2, 255]"},
        {"(function named(a) { return a; })", "function named(a) { return a; }"},
        {"'before\\0after'", "before"},
        {"`one`", "one"},
    };
    for (const Case& c : cases) {
        const JsEvalResult result = eval(QString::fromUtf8(c.script));
        EXPECT_FALSE(result.isError) << c.script;
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.script;
    }
}

TEST_F(Evaluate, ValueKindsAreTheHostsOwn) {
    EXPECT_EQ(*eval("40 + 2").value.get<std::int64_t>(), 42);
    EXPECT_DOUBLE_EQ(*eval("1.5").value.get<double>(), 1.5);
    // 1e300 * 10 is 1e301, still finite but far beyond any integer type, so it has to stay a
    // double.
    EXPECT_TRUE(eval("1e300 * 10").value.is<double>());
    const HostValue list = eval("[...'ab']").value;
    ASSERT_TRUE(list.is<HostListPtr>());
    ASSERT_EQ((*list.get<HostListPtr>())->size(), 2u);
    EXPECT_EQ(*(**list.get<HostListPtr>())[1].get<QString>(), QStringLiteral("b"));
    const HostValue bytes = eval("new Uint8Array([0, 128, 255]).buffer").value;
    ASSERT_TRUE(bytes.is<QByteArray>());
    // The explicit length of 3 is needed because the first byte is zero, which would otherwise end
    // the literal at once.
    EXPECT_EQ(*bytes.get<QByteArray>(), QByteArray("\x00\x80\xff", 3));
    const HostValue object = eval("({second: 2, first: 1, third: {deep: 'yes'}})").value;
    ASSERT_TRUE(object.is<HostMapPtr>());
    QStringList keys;
    for (const auto& entry : **object.get<HostMapPtr>()) {
        keys << entry.first.toText();
    }
    // Keys keep the order in which the script wrote them; "second" before "first" rules out
    // sorting.
    EXPECT_EQ(keys, (QStringList{"second", "first", "third"}));
    EXPECT_EQ(object[QStringLiteral("third")][QStringLiteral("deep")].toText(), QStringLiteral("yes"));
}

TEST_F(Evaluate, ScriptErrorsComeBackWithTheirStack) {
    const JsEvalResult thrown = eval("function fail() { throw new RangeError('too far'); }\nfail();");
    ASSERT_TRUE(thrown.isError);
    const JSError* error = thrown.value.get<JSError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), QStringLiteral("RangeError: too far"));
    EXPECT_TRUE(error->stack().contains(QStringLiteral("at fail (<eval>:1")));
    EXPECT_EQ(thrown.text, error->message() + QLatin1Char('\n') + error->stack());

    const JsEvalResult syntax = eval("let = = 1");
    ASSERT_TRUE(syntax.isError);
    EXPECT_TRUE(syntax.text.startsWith(QStringLiteral("SyntaxError: ")));

    // An error as a value, not thrown, is still a JSError.
    const HostValue value = eval("new TypeError('as value')").value;
    ASSERT_TRUE(value.is<JSError>());
    EXPECT_EQ(value.get<JSError>()->message(), QStringLiteral("TypeError: as value"));
}

TEST_F(Evaluate, TextsEndAtANulCharacterOnTheirWayIn) {
    // The text after the NUL would throw if it were run, so a result of 42 shows that the script
    // ended there.
    EXPECT_EQ(eval(QStringLiteral("20 + 22") + QChar(0) + QStringLiteral("; throw new Error('never')")).text,
              QStringLiteral("42"));
    runtime->setupBridge(QStringLiteral("Nul"), [](const HostValue&) {
        return HostValue(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    });
    // The handler's answer has five characters, ab, NUL and cd; the script sees only the two
    // before the NUL.
    EXPECT_EQ(eval("sendMessage('Nul', '{}').length").text, QStringLiteral("2"));
}

TEST_F(Evaluate, ThrowingSomethingThatIsNotAnErrorIsAFailureOfTheCaller) {
    // These leave evaluate as a C++ exception, unlike a thrown Error, which comes back as a result
    // with isError set.
    EXPECT_THROW(eval("throw 'plain text'"), JsTypeError);
    EXPECT_THROW(eval("throw {code: 1}"), JsTypeError);
    // The runtime goes on working.
    EXPECT_EQ(eval("2 * 21").text, QStringLiteral("42"));
}

TEST_F(Evaluate, CyclicAndSharedStructuresKeepTheirShape) {
    const HostValue cyclic = eval("var o = {name: 'loop'}; o.self = o; o").value;
    ASSERT_TRUE(cyclic.is<HostMapPtr>());
    // Compares the pointers, not the contents: the self entry must be the very map that holds it.
    // Copying each reference anew would never end on a cycle.
    EXPECT_EQ(cyclic[QStringLiteral("self")].get<HostMapPtr>()->get(), cyclic.get<HostMapPtr>()->get());
    EXPECT_EQ(cyclic.toText(), QStringLiteral("{name: loop, self: {...}}"));
    (*cyclic.get<HostMapPtr>())->clear();  // host containers are shared: the holder breaks a cycle

    const HostValue shared = eval("var s = [1]; [s, s]").value;
    const HostList& items = **shared.get<HostListPtr>();
    // One script array used twice becomes one host list, so a change through either entry shows in
    // both.
    EXPECT_EQ(items[0].get<HostListPtr>()->get(), items[1].get<HostListPtr>()->get());
}

TEST_F(Evaluate, DeepRecursionIsARangeErrorWithTheFallbackLimit) {
    // The fallback resolver asks for 8 MiB; the thread's real stack bounds it.
    QuickJsRuntime2 deep({}, 8388608);
    // The addition after the inner call keeps it from being a tail call, so every level needs its
    // own stack frame until the limit is hit.
    const JsEvalResult result = deep.evaluate(QStringLiteral("function down(n) { return down(n + 1) + 1; } down(0)"));
    ASSERT_TRUE(result.isError);
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("RangeError: Maximum call stack size exceeded")));
    // The overflow must leave the same runtime usable, so this evaluates on deep again.
    EXPECT_EQ(deep.evaluate(QStringLiteral("'still alive'")).text, QStringLiteral("still alive"));
}
