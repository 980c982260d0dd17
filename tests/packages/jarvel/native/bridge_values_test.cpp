// The bridge's value boxes: makers, tags, tests and property access.
#include "bridge_fixture.h"

#include <cmath>
#include <cstring>

using BridgeValues = BridgeFixture;

// Integers that fit 32 bits get tag 0 and larger ones become doubles with tag 8: 2147483647 keeps
// tag 0, 2147483648 does not. A double stays a double even when it is whole, as 3.0 shows, and a
// nonzero bool such as 5 becomes true.
TEST_F(BridgeValues, NumberMakersChooseTheTagTheCallerRelieson) {
    struct Case {
        JSValue* box;
        int32_t tag;
        const char* text;
    };
    const Case cases[] = {
        {jsNewInt64(context, 2147483647LL), 0, "2147483647"},
        {jsNewInt64(context, 2147483648LL), 8, "2147483648"},
        {jsNewInt64(context, -2147483648LL), 0, "-2147483648"},
        {jsNewFloat64(context, 3.0), 8, "3"},
        {jsNewBool(context, 5), 1, "true"},
        {jsNewBool(context, 0), 1, "false"},
        {jsUNDEFINED(), 3, "undefined"},
        {jsNULL(), 2, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsValueGetTag(c.box), c.tag) << c.text;
        EXPECT_EQ(getTypeTag(c.box), c.tag) << c.text;
        EXPECT_EQ(text(c.box), c.text);
        jsFreeValue(context, c.box, 1);
    }
    EXPECT_EQ(jsTagIsFloat64(8), 1);
    EXPECT_EQ(jsTagIsFloat64(0), 0);
    EXPECT_EQ(sizeOfJSValue(), 16u);
    // A null box pointer reads as tag 2, the same tag as JavaScript null.
    EXPECT_EQ(getTypeTag(nullptr), 2);
    JSValue* exception = jsEXCEPTION();
    EXPECT_EQ(jsIsException(exception), 1);
    jsFreeValue(context, exception, 1);
}

TEST_F(BridgeValues, KindTestsFollowTheEngineClasses) {
    struct Case {
        const char* source;
        int32_t array, error, function, promise;
    };
    // The Proxy row matters most: Array.isArray would say true for a proxy of an array, but these
    // tests look at the object's own class and answer 0.
    const Case cases[] = {
        {"[1, 2]", 1, 0, 0, 0},           {"new Proxy([], {})", 0, 0, 0, 0},  {"new TypeError('x')", 0, 1, 0, 0},
        {"(function () {})", 0, 0, 1, 0}, {"Promise.resolve(1)", 0, 0, 0, 1}, {"({})", 0, 0, 0, 0},
        {"'text'", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        JSValue* value = eval(c.source);
        EXPECT_EQ(jsIsArray(context, value), c.array) << c.source;
        EXPECT_EQ(JS_IsArrayQuelmWrapper(context, value), c.array) << c.source;
        EXPECT_EQ(jsIsError(context, value), c.error) << c.source;
        EXPECT_EQ(jsIsFunction(context, value), c.function) << c.source;
        EXPECT_EQ(jsIsPromise(context, value), c.promise) << c.source;
        jsFreeValue(context, value, 1);
    }
}

TEST_F(BridgeValues, ConversionsAndStringsKeepUtf8) {
    JSValue* text = jsNewString(context, "Grüße, мир, 世界");
    // The local `text` hides the helper of the same name, so the helper is reached through `this`.
    EXPECT_EQ(this->text(text), "Grüße, мир, 世界");
    // A string, so each conversion has to parse or test it: 42.5 as a double, 42 once the fraction
    // is cut off, and true because it is not empty.
    JSValue* number = eval("'42.5'");
    EXPECT_DOUBLE_EQ(jsToFloat64(context, number), 42.5);
    EXPECT_EQ(jsToInt64(context, number), 42);
    EXPECT_EQ(jsToBool(context, number), 1);
    JSValue* symbol = eval("Symbol('s')");
    // A symbol has no implicit string form, so the conversion gives null and leaves a TypeError
    // pending. pendingError then takes it out, so it cannot leak into later checks.
    EXPECT_EQ(jsToCString(context, symbol), nullptr);
    EXPECT_NE(pendingError().find("TypeError"), std::string::npos);
    for (JSValue* box : {text, number, symbol}) {
        jsFreeValue(context, box, 1);
    }
}

TEST_F(BridgeValues, PropertiesAreDefinedReadAndListed) {
    JSValue* object = jsNewObject(context);
    JSValue* key = jsNewString(context, "b");
    uint32_t atomB = jsValueToAtom(context, key);
    JSValue* value = jsNewInt64(context, 7);
    EXPECT_GE(jsDefinePropertyValue(context, object, atomB, value, 7), 0);
    // The property has taken over the value, so only the box memory is released; jsFreeValue would
    // drop a reference the caller no longer has.
    free(value);
    JSValue* read = jsGetProperty(context, object, atomB);
    EXPECT_EQ(text(read), "7");

    JSPropertyEnum* table = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(jsGetOwnPropertyNames(context, &table, &count, object, -1), 0);
    ASSERT_EQ(count, 1u);
    // The listed atom is released by itself after use, and the table's memory separately after
    // that.
    uint32_t listed = jsPropertyEnumGetAtom(table, 0);
    JSValue* name = jsAtomToValue(context, listed);
    EXPECT_EQ(text(name), "b");
    jsFreeAtom(context, listed);
    jsFree(context, table);

    JSValue* notObject = jsNewInt64(context, 1);
    // A value that is not an object gives -1 with a TypeError pending. `table` was already freed
    // above and is not read again.
    EXPECT_EQ(jsGetOwnPropertyNames(context, &table, &count, notObject, -1), -1);
    EXPECT_NE(pendingError().find("TypeError"), std::string::npos);

    jsFreeAtom(context, atomB);
    for (JSValue* box : {object, key, read, name, notObject}) {
        jsFreeValue(context, box, 1);
    }
}

TEST_F(BridgeValues, ArrayBuffersAreCopiedAndOtherValuesRefused) {
    // Starts with a zero byte, so a copy that treated the data as a C string would lose
    // everything.
    const uint8_t bytes[] = {0, 1, 254, 255};
    JSValue* buffer = jsNewArrayBufferCopy(context, bytes, sizeof bytes);
    size_t size = 0;
    // The pointer leads into the buffer's own storage: it is not freed here and is only read while
    // `buffer` is still held.
    uint8_t* data = jsGetArrayBuffer(context, &size, buffer);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, size), 0);

    // A typed array is a view on a buffer and not a buffer itself, so it is refused with a
    // TypeError and a null pointer.
    JSValue* typed = eval("new Uint8Array(4)");
    EXPECT_EQ(jsGetArrayBuffer(context, &size, typed), nullptr);
    EXPECT_NE(pendingError().find("TypeError"), std::string::npos);
    jsFreeValue(context, buffer, 1);
    jsFreeValue(context, typed, 1);
}

TEST_F(BridgeValues, FreeingOnlyTheReferenceLeavesTheBoxUsable) {
    JSValue* object = eval("({ a: 1 })");
    // The second reference keeps the object alive after the first one is dropped, which the last
    // text check confirms.
    JSValue* copy = jsDupValue(context, object);
    // Flag 0 drops the reference but keeps the box memory; flag 1, used elsewhere, releases both.
    // From here until it is overwritten the box must not be read as a value.
    jsFreeValue(context, object, 0);
    JSValue* number = jsNewInt64(context, 5);
    setJSValueList(object, 0, number);  // the box memory is still ours to reuse
    EXPECT_EQ(text(object), "5");
    // The box now holds the integer 5, which has no reference to drop, so this only returns the
    // memory and does not touch the object again.
    jsFreeValue(context, object, 1);
    jsFreeValue(context, number, 1);
    EXPECT_EQ(text(copy), "[object Object]");
    jsFreeValue(context, copy, 1);
}

TEST_F(BridgeValues, CallsAndThrowsFollowTheErrorConvention) {
    JSValue* function = eval("(function (a, b) { if (b === undefined) throw new RangeError('no b'); return a + b; })");
    JSValue* undefinedThis = jsUNDEFINED();
    // jsCall expects its arguments side by side in one block, so the two boxes are copied into
    // slots 0 and 1.
    JSValue* arguments = static_cast<JSValue*>(calloc(2, sizeOfJSValue()));
    JSValue* two = jsNewInt64(context, 2);
    JSValue* three = jsNewInt64(context, 3);
    setJSValueList(arguments, 0, two);
    setJSValueList(arguments, 1, three);

    JSValue* sum = jsCall(context, function, undefinedThis, 2, arguments);
    EXPECT_EQ(text(sum), "5");
    // Same block, but a count of 1 hides the second slot: `b` is undefined and the function
    // throws.
    JSValue* failed = jsCall(context, function, undefinedThis, 1, arguments);
    EXPECT_EQ(jsIsException(failed), 1);
    EXPECT_EQ(pendingError(), "RangeError: no b");

    JSValue* reason = jsNewString(context, "thrown by the host");
    JSValue* thrown = jsThrow(context, reason);
    EXPECT_EQ(jsIsException(thrown), 1);
    EXPECT_EQ(pendingError(), "thrown by the host");
    EXPECT_EQ(text(reason), "thrown by the host");  // the caller keeps its own reference

    // The two exception boxes are released like the others; the errors themselves were already
    // taken by pendingError.
    for (JSValue* box : {function, undefinedThis, two, three, sum, failed, reason, thrown}) {
        jsFreeValue(context, box, 1);
    }
    // The slots hold only integers, which own nothing, so freeing the block is enough.
    free(arguments);
}

// Classes are told apart by id and not by name: the same name registered twice gives two ids, and
// an object of the first answers 0 for the second. Plain objects and numbers answer 0 too, so a
// stored word of 0 could not be told from a wrong class.
TEST_F(BridgeValues, ClassesGetFreshIdsAndOpaqueWordsStayWithTheirClass) {
    const uint32_t first = jsNewClass(context, "QuelmObject");
    const uint32_t second = jsNewClass(context, "QuelmObject");
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    JSValue* object = jsNewObjectClass(context, first, 1234);
    EXPECT_EQ(jsGetObjectOpaque(object, first), 1234u);
    EXPECT_EQ(jsGetObjectOpaque(object, second), 0u);
    JSValue* plain = jsNewObject(context);
    EXPECT_EQ(jsGetObjectOpaque(plain, first), 0u);
    JSValue* number = jsNewInt64(context, 1);
    EXPECT_EQ(jsGetObjectOpaque(number, first), 0u);
    for (JSValue* box : {object, plain, number}) {
        jsFreeValue(context, box, 1);
    }
}
