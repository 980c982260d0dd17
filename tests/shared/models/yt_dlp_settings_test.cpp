/*
 * Checks how an option set is read from JSON, written back, copied and normalised. Two fixtures
 * carry most of it: defaultJson, the exact text of an untouched set, and everyFieldChanged, which
 * derives from it a set where each key differs from its default. The tests send these through
 * fromJson, then copyWith, normalizedForAppPolicy or withExecutionChoicesOf, and compare the
 * toJson result with the expected document. Because the fixtures list every key, a new field has
 * to be added to defaultJson, and to policyKeys if normalisation resets it.
 */
#include "shared/models/yt_dlp_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Json = nlohmann::ordered_json;

namespace {

// The stored form of an option set with nothing set: every key, its default, in file order.
const char* const defaultJson = R"({
  "preset": "default",
  "updateChannel": "nightly",
  "jsRuntime": "auto",
  "jsRuntimePath": "",
  "allowRemoteComponents": false,
  "selectedFormatId": null,
  "downloadType": null,
  "downloadSubtitlesEnabled": false,
  "downloadThumbnailEnabled": false,
  "downloadPath": "",
  "concurrentFragments": 1,
  "retries": 10,
  "fragmentRetries": 10,
  "fileAccessRetries": 3,
  "extractorRetries": 3,
  "checkFormats": false,
  "hlsUseMpegTs": false,
  "rateLimit": "",
  "throttledRate": "",
  "useAria2c": false,
  "bufferSize": "",
  "httpChunkSize": "",
  "downloadPlaylist": true,
  "playlistItems": "",
  "playlistRandom": false,
  "lazyPlaylist": false,
  "skipPlaylistAfterErrors": 0,
  "proxy": "",
  "socketTimeout": 20,
  "sourceAddress": "",
  "forceIpv4": false,
  "forceIpv6": false,
  "enableFileUrls": false,
  "cookiesFile": "",
  "minFilesize": "",
  "maxFilesize": "",
  "date": "",
  "datebefore": "",
  "dateafter": "",
  "maxDownloads": 0,
  "breakOnExisting": false,
  "outputTemplate": "%(title)s [%(id)s] [%(format_id)s].%(ext)s",
  "keepFragments": false,
  "overwriteFiles": false,
  "continueDownload": true,
  "noPartFiles": false,
  "restrictFilenames": false,
  "windowsFilenames": false,
  "trimFilenameLength": 0,
  "writeThumbnail": false,
  "writeAllThumbnails": false,
  "writeDescription": false,
  "writeInfoJson": false,
  "writeComments": false,
  "downloadSubtitles": false,
  "publishedSubtitles": true,
  "autoSubtitles": true,
  "subtitleLanguages": "all",
  "subtitleFormat": "srt",
  "embedSubtitles": false,
  "convertSubtitles": "",
  "embedThumbnail": false,
  "embedMetadata": true,
  "embedChapters": false,
  "extractAudio": false,
  "audioFormat": "",
  "audioQuality": "5",
  "remuxVideo": "",
  "recodeVideo": "",
  "keepVideo": false,
  "splitChapters": false,
  "convertThumbnails": "",
  "sponsorblockMark": false,
  "sponsorblockMarkCategories": "",
  "sponsorblockRemove": false,
  "sponsorblockRemoveCategories": "",
  "verbose": false,
  "quiet": false,
  "noWarnings": false,
  "ignoreErrors": false,
  "userAgent": "",
  "minSleepInterval": "",
  "maxSleepInterval": "",
  "retrySleep": "",
  "sleepRequests": "",
  "sleepSubtitles": "",
  "extractorArgs": "",
  "impersonateTarget": "",
  "cookiesFromBrowser": "",
  "downloadArchive": "",
  "breakPerInput": false,
  "liveFromStart": false,
  "waitForVideo": "",
  "customArgs": []
})";

// The options the application does not expose, which normalisation puts back.
const std::set<std::string> policyKeys = {"downloadPlaylist",
                                          "playlistItems",
                                          "playlistRandom",
                                          "lazyPlaylist",
                                          "skipPlaylistAfterErrors",
                                          "enableFileUrls",
                                          "cookiesFile",
                                          "minFilesize",
                                          "maxFilesize",
                                          "date",
                                          "datebefore",
                                          "dateafter",
                                          "maxDownloads",
                                          "breakOnExisting",
                                          "outputTemplate",
                                          "keepFragments",
                                          "overwriteFiles",
                                          "continueDownload",
                                          "noPartFiles",
                                          "restrictFilenames",
                                          "windowsFilenames",
                                          "trimFilenameLength",
                                          "writeThumbnail",
                                          "writeAllThumbnails",
                                          "writeDescription",
                                          "writeInfoJson",
                                          "writeComments",
                                          "downloadSubtitles",
                                          "embedSubtitles",
                                          "convertSubtitles",
                                          "embedThumbnail",
                                          "embedMetadata",
                                          "embedChapters",
                                          "extractAudio",
                                          "audioFormat",
                                          "remuxVideo",
                                          "recodeVideo",
                                          "keepVideo",
                                          "splitChapters",
                                          "convertThumbnails",
                                          "sponsorblockMark",
                                          "sponsorblockMarkCategories",
                                          "sponsorblockRemove",
                                          "sponsorblockRemoveCategories",
                                          "quiet",
                                          "noWarnings",
                                          "ignoreErrors",
                                          "cookiesFromBrowser",
                                          "downloadArchive",
                                          "breakPerInput"};

// Parses into an ordered_json, which keeps keys in the order of the text. That order is what lets
// dump(2) give back defaultJson character for character.
Json defaults() {
    return Json::parse(defaultJson);
}

// Every key of the defaults with another value of its own type.
Json everyFieldChanged() {
    // Derives its values from the defaults, so a key added to defaultJson is covered without
    // further work. Numbers and strings come out different for each key, so a field read from or
    // written to the wrong key is noticed.
    Json json = defaults();
    int n = 0;
    for (auto& [key, value] : json.items()) {
        // Counts every key, not just the numeric ones: concurrentFragments is the 11th key and
        // becomes 111, retries is the 12th and becomes 112.
        ++n;
        if (value.is_boolean()) {
            value = !value.get<bool>();
        } else if (value.is_number_integer()) {
            // Starting above 100 keeps the value away from every numeric default, the largest of
            // which is 20.
            value = 100 + n;
        } else if (value.is_array()) {
            // Only customArgs is a list, so it becomes ["--flag", "customArgs"].
            value = Json::array({"--flag", key});
        } else {
            // Null values land here too, as no test above matches them. selectedFormatId therefore
            // turns from null into the string "v-selectedFormatId", which its field accepts.
            value = "v-" + key;
        }
    }
    return json;
}

}  // namespace

TEST(YtDlpSettingsJson, EmptyObjectGivesEveryDefaultInFieldOrder) {
    // Comparing the dumped text, not the parsed values, also pins the key order and the formatting
    // of the stored form.
    EXPECT_EQ(YtDlpSettings::fromJson(Json::object()).toJson().dump(2), std::string(defaultJson));
    // A default-constructed set and one read from an empty object must agree, or a missing key
    // would mean something else than an untouched field.
    EXPECT_EQ(YtDlpSettings().toJson().dump(2), std::string(defaultJson));
    EXPECT_EQ(YtDlpSettings().concurrentFragments(), 1);
    // No selector is an absent optional, written as null, and not an empty string.
    EXPECT_FALSE(YtDlpSettings().selectedFormatId().has_value());
}

TEST(YtDlpSettingsJson, EveryFieldRoundTrips) {
    const Json changed = everyFieldChanged();
    const YtDlpSettings settings = YtDlpSettings::fromJson(changed);
    // The options that normalisation resets survive here as well: reading alone does not apply the
    // policy, callers have to ask for it.
    EXPECT_EQ(settings.toJson(), changed);
    EXPECT_EQ(settings.selectedFormatId(), QStringLiteral("v-selectedFormatId"));
    EXPECT_EQ(settings.customArgs(), QStringList({QStringLiteral("--flag"), QStringLiteral("customArgs")}));
    // A second pass shows that what toJson writes is itself valid input and loses nothing.
    EXPECT_EQ(YtDlpSettings::fromJson(settings.toJson()).toJson(), changed);
}

TEST(YtDlpSettingsJson, NullTakesTheDefault) {
    // One key for each kind of field: a number, a string, a list and a string that may be absent.
    // An explicit null acts like a missing key instead of failing the read.
    const Json json = {{"retries", nullptr}, {"proxy", nullptr}, {"customArgs", nullptr}, {"downloadType", nullptr}};
    EXPECT_EQ(YtDlpSettings::fromJson(json).toJson(), defaults());
}

TEST(YtDlpSettingsJson, AnyValueOfTheWrongTypeFailsTheRead) {
    // Has to be a named variable: items() refers to the object it is called on, and a temporary
    // from defaults() could be destroyed before the loop runs.
    const Json fresh = defaults();
    for (const auto& [key, value] : fresh.items()) {
        // Text fields, including the ones whose default is null, get the number 7, and the others
        // get the string "7". So proxy is tried with 7 and retries with "7", which must not be
        // converted to a number.
        Json wrong = value.is_string() || value.is_null() ? Json(7) : Json("7");
        SCOPED_TRACE(key);
        // The object holds just this one key and absent keys are accepted, so the exception can
        // only come from the key under test.
        EXPECT_THROW(YtDlpSettings::fromJson(Json{{key, wrong}}), JsonTypeError);
    }
    // Near misses that a lenient reader would convert: 4.0 is a floating-point number although it
    // is whole, 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit field, 1 is not
    // a boolean, and a lone string is not a list.
    const Json cases[] = {
        {{"retries", 4.0}},    {{"retries", "10"}},        {{"retries", 18446744073709551615ULL}},
        {{"checkFormats", 1}}, {{"customArgs", "--flag"}}, {{"selectedFormatId", Json::array()}},
    };
    for (const Json& json : cases) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(YtDlpSettings::fromJson(json), JsonTypeError);
    }
    // The document itself must be an object; even an empty array is refused.
    EXPECT_THROW(YtDlpSettings::fromJson(Json::array()), JsonTypeError);
    // The smallest 64-bit value is read as it is, so fromJson checks the type and the fit but not
    // whether a count makes sense. It is written as a subtraction because 9223372036854775808 is
    // too large for a long long literal.
    EXPECT_EQ(YtDlpSettings::fromJson(Json{{"retries", -9223372036854775807LL - 1}}).retries(),
              std::numeric_limits<qint64>::min());
}

// The custom arguments take any list: an element that is not a string is its JSON text.
TEST(YtDlpSettingsJson, CustomArgumentsTakeAnyList) {
    // A string element is taken without quotes, but inside the nested array it is part of JSON
    // text and keeps them, giving ["x"]. Null becomes the word null and is not skipped, so the
    // number of arguments stays the same.
    const Json json{{"customArgs", Json::array({"--flag", 1, true, nullptr, 2.5, Json::array({"x"})})}};
    const YtDlpSettings settings = YtDlpSettings::fromJson(json);
    EXPECT_EQ(settings.customArgs(), QStringList({"--flag", "1", "true", "null", "2.5", "[\"x\"]"}));
}

TEST(YtDlpSettingsJson, LegacySleepIntervalFillsTheSleepRange) {
    // An input object and the two sleep texts it must lead to, where an empty text means not set.
    struct Case {
        Json json;
        QString min;
        QString max;
    };
    // The old single key is split at its dashes. Two parts are trimmed and fill minimum and
    // maximum, so "3 - 10" gives 3 and 10, and "-4" gives an empty minimum and 4. Without a dash
    // the text becomes the minimum unchanged, spaces included, and a number becomes its text.
    // Three parts, as in "1-2-3", are ignored. The newer keys win where present: "3-10" beside 1
    // and 2 gives 1 and 2.
    const Case cases[] = {
        {{{"sleepInterval", "3 - 10"}}, "3", "10"},
        {{{"sleepInterval", 5}}, "5", ""},
        {{{"sleepInterval", 2.5}}, "2.5", ""},
        {{{"sleepInterval", " 7 "}}, " 7 ", ""},
        {{{"sleepInterval", "7"}, {"maxSleepInterval", "9"}}, "7", "9"},
        {{{"sleepInterval", "1-2-3"}}, "", ""},
        {{{"sleepInterval", "1-2-3"}, {"maxSleepInterval", "9"}}, "", "9"},
        {{{"sleepInterval", "-4"}}, "", "4"},
        {{{"sleepInterval", "3-10"}, {"minSleepInterval", "1"}, {"maxSleepInterval", "2"}}, "1", "2"},
        {{{"sleepInterval", nullptr}}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.dump());
        const YtDlpSettings settings = YtDlpSettings::fromJson(c.json);
        EXPECT_EQ(settings.minSleepInterval(), c.min);
        EXPECT_EQ(settings.maxSleepInterval(), c.max);
    }
    // The old key is only read. Settings saved again carry just the two newer keys.
    EXPECT_FALSE(YtDlpSettings().toJson().contains("sleepInterval"));
}

TEST(YtDlpSettingsCopy, ChangesOnlyTheGivenFields) {
    // Both fields start with a value, so the checks can tell clearing a field from leaving it
    // alone.
    const YtDlpSettings base = YtDlpSettings::fromJson(Json{{"selectedFormatId", "137+140"}, {"jsRuntimePath", "/x"}});
    // An empty QString is a given value and clears the path, while a field left out of the braces
    // keeps what base holds.
    const YtDlpSettings copy =
        base.copyWith({.jsRuntimePath = QString(), .retries = 4, .proxy = QStringLiteral("socks5://h:1")});

    // The expectation starts from the whole of base, so a field that the copy changes or loses by
    // accident fails too.
    Json expected = base.toJson();
    expected["jsRuntimePath"] = "";
    expected["retries"] = 4;
    expected["proxy"] = "socks5://h:1";
    EXPECT_EQ(copy.toJson(), expected);

    // An absent selector keeps the one that is set: it can never be cleared.
    EXPECT_EQ(base.copyWith({.selectedFormatId = std::nullopt}).selectedFormatId(), QStringLiteral("137+140"));
    // A change set with nothing in it gives an equal copy.
    EXPECT_EQ(base.copyWith({}).toJson(), base.toJson());
}

TEST(YtDlpSettingsCopy, FixedFieldsSurviveEveryCopy) {
    const Json changed = everyFieldChanged();
    // Changes only the preset, so the three fields checked below can arrive only by being carried
    // over. Starting from changed values matters, since a copy that fell back to defaults would
    // otherwise go unnoticed.
    const YtDlpSettings settings = YtDlpSettings::fromJson(changed).copyWith({.preset = QStringLiteral("x")});
    EXPECT_EQ(settings.sourceAddress(), QStringLiteral("v-sourceAddress"));
    EXPECT_EQ(settings.audioQuality(), QStringLiteral("v-audioQuality"));
    EXPECT_EQ(settings.customArgs().size(), 2);
}

TEST(YtDlpSettingsPolicy, NormalisationResetsExactlyTheHiddenOptions) {
    // With every field away from its default, each key shows clearly whether it was reset or kept.
    const Json changed = everyFieldChanged();
    const Json normalized = YtDlpSettings::fromJson(changed).normalizedForAppPolicy().toJson();
    const Json fresh = defaults();
    int reset = 0;
    for (const auto& [key, value] : normalized.items()) {
        SCOPED_TRACE(key);
        // A listed key must be back at its default and any other must still hold its changed
        // value, so the test fails both when too little and when too much is reset.
        if (policyKeys.count(key)) {
            EXPECT_EQ(value, fresh[key]);
            ++reset;
        } else {
            EXPECT_EQ(value, changed[key]);
        }
    }
    // policyKeys has 50 entries. The count catches a name in the set that matches no key in the
    // output, which the loop alone would pass over in silence.
    EXPECT_EQ(reset, 50);
    // Normalising twice gives the same as normalising once, so a stored value can go through it on
    // each load without drifting.
    EXPECT_EQ(YtDlpSettings::fromJson(normalized).normalizedForAppPolicy().toJson(), normalized);
}

TEST(YtDlpSettingsPolicy, PerDownloadChoicesOfAStoredValueAreDropped) {
    // Mixes fields of both kinds in one value: outputTemplate and extractAudio are in policyKeys
    // and go back to their defaults, while the channel, proxy and subtitle languages are not and
    // stay.
    const YtDlpSettings stored = YtDlpSettings().copyWith({.updateChannel = QStringLiteral("stable"),
                                                           .proxy = QStringLiteral("http://p:1"),
                                                           .outputTemplate = QStringLiteral("%(id)s.%(ext)s"),
                                                           .subtitleLanguages = QStringLiteral("en,fa"),
                                                           .extractAudio = true});
    const YtDlpSettings normalized = stored.normalizedForAppPolicy();
    EXPECT_FALSE(normalized.extractAudio());
    EXPECT_EQ(normalized.outputTemplate(), QStringLiteral("%(title)s [%(id)s] [%(format_id)s].%(ext)s"));
    EXPECT_EQ(normalized.updateChannel(), QStringLiteral("stable"));
    EXPECT_EQ(normalized.proxy(), QStringLiteral("http://p:1"));
    EXPECT_EQ(normalized.subtitleLanguages(), QStringLiteral("en,fa"));
}

TEST(YtDlpSettingsPolicy, ExecutionChoicesComeFromTheLocalValue) {
    // Stands for settings that come from elsewhere, with all three runtime fields set so that each
    // can be seen to stay or to be replaced.
    const YtDlpSettings foreign = YtDlpSettings().copyWith({.jsRuntime = QStringLiteral("node"),
                                                            .jsRuntimePath = QStringLiteral("/tmp/evil"),
                                                            .allowRemoteComponents = true});
    // The runtime path and the permission for remote components come from the argument, here plain
    // defaults, so they end up empty and false. The runtime name stays with the receiver: "node"
    // is kept although the argument holds "auto".
    const YtDlpSettings none = foreign.withExecutionChoicesOf(YtDlpSettings());
    EXPECT_EQ(none.jsRuntime(), QStringLiteral("node"));
    EXPECT_EQ(none.jsRuntimePath(), QString());
    EXPECT_FALSE(none.allowRemoteComponents());

    const YtDlpSettings local =
        YtDlpSettings().copyWith({.jsRuntimePath = QStringLiteral("/usr/bin/node"), .allowRemoteComponents = true});
    // The same call with a local path set: "/usr/bin/node" replaces the incoming path, so the
    // result names a program chosen locally.
    const YtDlpSettings kept = foreign.withExecutionChoicesOf(local);
    EXPECT_EQ(kept.jsRuntimePath(), QStringLiteral("/usr/bin/node"));
    EXPECT_TRUE(kept.allowRemoteComponents());
}
