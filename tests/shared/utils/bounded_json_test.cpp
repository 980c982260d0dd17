/*
 * Checks that JSON nested more than 64 levels deep is refused and that shallower text reads as
 * nlohmann's parser reads it. The depth check is tried on raw bytes first, then through the two
 * parse calls, one of which throws while the other returns a discarded value. The last test takes
 * ordered_json::parse as its reference.
 */
#include "shared/utils/bounded_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

// A depth of 3 gives [[[]]], so the result is 2 * depth bytes long.
QByteArray nested(int depth, char open = '[', char close = ']') {
    return QByteArray(depth, open) + QByteArray(depth, close);
}

TEST(BoundedJson, CountsOnlyBracketsOutsideStrings) {
    const struct {
        // An enclosing object counts as a level of its own: 1 + 63 levels pass, 1 + 64 do not.
        QByteArray text;
        bool within;
    } cases[] = {
        {nested(64), true},
        {nested(65), false},
        {nested(64, '{', '}'), true},  // not valid JSON, but the depth is what is measured
        {"{\"a\":" + nested(63) + "}", true},
        {"{\"a\":" + nested(64) + "}", false},
        {"[\"" + QByteArray(500, '[') + "\"]", true},                     // brackets in a string
        {"[\"\\\"" + QByteArray(500, '[') + "\"]", true},                 // after an escaped quote
        {"[\"\\\\\"," + nested(64) + "]", false},                         // an escaped backslash ends nothing
        {QByteArray(64, '[') + "]]]]]]]]" + QByteArray(64, '['), false},  // depth comes back after closing
        {"]]]]" + nested(64), true},                                      // stray closers never go below zero
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BoundedJson::withinNesting(c.text), c.within) << c.text.left(80).toStdString();
    }
}

TEST(BoundedJson, ParseRefusesDeepDocumentsAndKeepsTheParsersOwnErrors) {
    // 64 opening and 64 closing brackets come back out, so the deepest accepted document survives
    // whole.
    EXPECT_EQ(BoundedJson::parse<ordered_json>(nested(64)).dump().size(), 128u);
    try {
        BoundedJson::parse<ordered_json>(nested(100000));
        FAIL() << "a document 100,000 levels deep was parsed";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "The JSON document is nested deeper than 64 levels");
    }
    // A single open brace is within the limit, so this error comes from the parser and not from
    // the depth check.
    EXPECT_THROW(BoundedJson::parse<ordered_json>("{"), nlohmann::json::parse_error);
    EXPECT_TRUE(BoundedJson::parseOrDiscarded<ordered_json>(nested(65)).is_discarded());
    EXPECT_TRUE(BoundedJson::parseOrDiscarded<ordered_json>("{").is_discarded());
    EXPECT_EQ(BoundedJson::parseOrDiscarded<ordered_json>("{\"a\":1}"), ordered_json({{"a", 1}}));
}

// The one-pass parse gives what nlohmann's own parser gives, repeated keys included (first place,
// last value), whether an object is checked pair by pair or through an index.
TEST(BoundedJson, OrderedDocumentsReadAsNlohmannReadsThem) {
    QByteArray wide = "{";
    // k0 to k9 come twice: k0 gets 0 and later, at i = 30, the value 30, which it must show in its
    // first place.
    for (int i = 0; i < 40; ++i) {
        wide += "\"k" + QByteArray::number(i % 30) + "\":" + QByteArray::number(i) + ",";
    }
    wide += "\"last\":{\"x\":1,\"x\":[1,{\"y\":2,\"y\":3}]}}";
    const QByteArray cases[] = {
        "{}",
        "[]",
        "null",
        "\"text \\u00e9 \\\"quoted\\\"\"",
        "-0",
        "[1, -2, 18446744073709551615, 1.5e300, 0.1, true, false, null, \"x\"]",
        R"({"b":1,"a":2,"c":{"z":[],"y":{}}})",
        R"({"a":1,"b":2,"a":3})",
        R"([{"a":1,"a":{"b":1,"b":2}},{"a":[{"c":1,"c":2}]}])",
        R"({"":1,"":2})",
        wide,
    };
    for (const QByteArray& text : cases) {
        const ordered_json expected = ordered_json::parse(text.toStdString());
        const ordered_json parsed = BoundedJson::parse<ordered_json>(text);
        // The dump tells number kinds apart where == does not: integer 0 equals float 0.0 but
        // prints differently.
        EXPECT_EQ(parsed.dump(), expected.dump()) << text.toStdString();
        EXPECT_EQ(parsed, expected) << text.toStdString();
    }
    for (const QByteArray& malformed :
         {QByteArray("[1,]"), QByteArray("{\"a\" 1}"), QByteArray("{} x"), QByteArray(""), QByteArray("[1e999999]")}) {
        // The common base class is expected because nlohmann reports the overflowing 1e999999 as
        // out of range, not as a parse error.
        EXPECT_THROW(BoundedJson::parse<ordered_json>(malformed), nlohmann::json::exception) << malformed.toStdString();
        EXPECT_TRUE(BoundedJson::parseOrDiscarded<ordered_json>(malformed).is_discarded()) << malformed.toStdString();
    }
}

}  // namespace
