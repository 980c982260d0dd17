// Engine references held by the host, host values held by scripts, and what closing releases.
#include "runtime_fixture.h"

#include "jarvel/js_future.h"

#include <cstdio>
#include <cstdlib>

using namespace jarvel;

using References = RuntimeFixture;

namespace {

class Token : public HostObject {
public:
    QString toText() const override { return QStringLiteral("token"); }
};

std::shared_ptr<JSFunction> functionOf(const HostValue& value) {
    auto reference = value.get<std::shared_ptr<JSRef>>();
    return reference ? std::dynamic_pointer_cast<JSFunction>(*reference) : nullptr;
}

// A runtime kept for the whole process by an object made before the first runtime, as an
// application keeps its service in a function-local static: the process's end closes it after
// every static made since (the binding's own among them), and tells what became of a function
// the host kept.
[[noreturn]] void keepARuntimeUntilTheProcessEnds() {
    struct Keeper {
        std::unique_ptr<QuickJsRuntime2> runtime;
        std::shared_ptr<JSFunction> kept;
        ~Keeper() {
            runtime.reset();
            std::fprintf(stderr, "at the end: %s\n", qPrintable(kept->toText()));
        }
    };
    static Keeper keeper;
    keeper.runtime = std::make_unique<QuickJsRuntime2>();
    keeper.kept = functionOf(keeper.runtime->evaluate(QStringLiteral("(x => x + 1)")).value);
    keeper.kept->dup();
    std::exit(0);
}

}  // namespace

TEST_F(References, ScriptFunctionsCanBeCalledFromTheHost) {
    auto add = functionOf(eval("(function (a, b) { return [this && this.tag, a + b]; })").value);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->invoke({2, 3}).toText(), QStringLiteral("[null, 5]"));
    EXPECT_EQ(add->invoke({"a", "b"}, HostValue::map({{"tag", "t"}})).toText(), QStringLiteral("[t, ab]"));
    auto thrower = functionOf(eval("(() => { throw new Error('from script'); })").value);
    EXPECT_THROW(thrower->invoke({}), JSError);
}

TEST_F(References, HostObjectsAndFunctionsCrossAndComeBack) {
    auto token = std::make_shared<Token>();
    HostValue passedBack;
    runtime->setupBridge(QStringLiteral("Give"), [&](const HostValue&) {
        return HostValue::map({{"token", HostObjectPtr(token)},
                               {"twice", HostValue::function([](const HostList& arguments, const HostValue&) {
                                    return HostValue(*arguments.at(0).get<std::int64_t>() * 2);
                                })}});
    });
    runtime->setupBridge(QStringLiteral("Take"), [&](const HostValue&) { return HostValue(); });
    const HostValue back =
        eval("var given = sendMessage('Give', '{}'); [given.token, given.twice(21), given.twice]").value;
    const HostList& items = **back.get<HostListPtr>();
    ASSERT_TRUE(items[0].is<HostObjectPtr>());
    EXPECT_EQ(items[0].get<HostObjectPtr>()->get(), token.get());
    EXPECT_EQ(*items[1].get<std::int64_t>(), 42);
    // A host function handed back is a script function now.
    auto twice = functionOf(items[2]);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->invoke({5}).toText(), QStringLiteral("10"));
}

TEST_F(References, HostListsThatContainThemselvesStayCyclicInTheScript) {
    auto list = std::make_shared<HostList>();
    list->push_back("head");
    list->push_back(HostValue(list));
    runtime->setupBridge(QStringLiteral("Loop"), [list](const HostValue&) { return HostValue(list); });
    EXPECT_EQ(eval("var l = sendMessage('Loop', '{}'); [l[0], l[1] === l, l[1][1][0]]").text,
              QStringLiteral("[head, true, head]"));
    list->clear();  // breaks the cycle so that the list itself is freed
}

TEST_F(References, HostFailuresBecomeScriptErrorsWithAnEmptyName) {
    runtime->setupBridge(QStringLiteral("Fail"),
                         [](const HostValue&) -> HostValue { throw JsRangeError("out of range"); });
    EXPECT_EQ(eval("try { sendMessage('Fail', '{}') } catch (e) { [e instanceof Error, e.name, e.message] }").text,
              QStringLiteral("[true, , out of range]"));
}

TEST_F(References, ClosingReleasesEverythingAndStaysClosed) {
    auto kept = functionOf(eval("(x => x + 1)").value);
    ASSERT_NE(kept, nullptr);
    kept->dup();  // the host keeps it beyond the conversion
    auto pending = JsFuture::create();
    runtime->setupBridge(QStringLiteral("Never"), [pending](const HostValue&) { return pending; });
    eval("var waiting = sendMessage('Never', '{}'); setTimeout(() => 0, 10000)");

    runtime->dispose();
    EXPECT_TRUE(runtime->isClosed());
    EXPECT_EQ(kept->toText(), QStringLiteral("JSObject(released)"));
    try {
        kept->invoke({1});
        FAIL() << "a released function was called";
    } catch (const JSError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("InternalError: JSValue released"));
    }
    EXPECT_THROW(runtime->evaluate(QStringLiteral("1")), JsStateError);
    runtime->dispatch();
    runtime->dispose();
    runtime->close();

    // Settling the host future now reaches no script.
    pending->complete(1);
    QCoreApplication::processEvents();
}

TEST(ReferencesAtTheEnd, ARuntimeKeptUntilTheProcessEndsIsClosedThen) {
    // A process of its own: no runtime of an earlier test has made the binding's statics first.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(keepARuntimeUntilTheProcessEnds(), ::testing::ExitedWithCode(0), "at the end: JSObject\\(released\\)");
}

TEST_F(References, ManyRuntimesComeAndGo) {
    for (int i = 0; i < 20; ++i) {
        QuickJsRuntime2 scratch;
        HandlePromises::enableHandlePromises(scratch);
        EXPECT_EQ(scratch.evaluate(QStringLiteral("[1, {a: () => 1}]")).text.left(8), QStringLiteral("[1, {a: "));
    }
}
