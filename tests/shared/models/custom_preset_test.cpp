#include "shared/models/custom_preset.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

Json validPreset() {
    return Json{{"id", "1700000000000"},
                {"name", "Mine"},
                {"settings", {{"retries", 7}}},
                {"createdAt", 1700000000123LL},
                {"isBuiltIn", false}};
}

}  // namespace

TEST(CustomPreset, BuiltInPresetsDifferFromTheDefaultsOnlyWhereTheyMust) {
    struct Expected {
        const char* id;
        const char* name;
        Json changes;
    };
    const Expected expected[] = {
        {"default", "Default", {{"concurrentFragments", 4}}},
        {"speed", "Fast Download", {{"concurrentFragments", 8}}},
        {"resilient",
         "Unstable Connection",
         {{"retries", 30},
          {"fragmentRetries", 30},
          {"fileAccessRetries", 10},
          {"extractorRetries", 10},
          {"socketTimeout", 60},
          {"retrySleep", "http:exp=1:20"}}},
        {"gentle_youtube",
         "Gentle YouTube",
         {{"extractorRetries", 5},
          {"socketTimeout", 30},
          {"minSleepInterval", "5"},
          {"maxSleepInterval", "10"},
          {"sleepRequests", "1"}}},
        {"limited_bandwidth",
         "Limited Bandwidth",
         {{"retries", 20},
          {"fragmentRetries", 20},
          {"fileAccessRetries", 5},
          {"extractorRetries", 5},
          {"rateLimit", "2M"},
          {"socketTimeout", 60}}},
    };
    const QList<CustomPreset> presets = CustomPreset::builtInPresets();
    ASSERT_EQ(presets.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].id);
        const CustomPreset& preset = presets[i];
        EXPECT_EQ(preset.id(), QString::fromLatin1(expected[i].id));
        EXPECT_EQ(preset.name(), QString::fromLatin1(expected[i].name));
        EXPECT_TRUE(preset.isBuiltIn());
        EXPECT_LE(qAbs(preset.createdAt().msecsTo(QDateTime::currentDateTime())), 5000);

        Json settings = YtDlpSettings().toJson();
        settings["preset"] = expected[i].id;
        for (const auto& [key, value] : expected[i].changes.items()) {
            settings[key] = value;
        }
        EXPECT_EQ(preset.settings().toJson(), settings);
    }
}

TEST(CustomPreset, JsonKeepsKeyOrderAndMilliseconds) {
    const CustomPreset preset = CustomPreset::fromJson(validPreset());
    EXPECT_EQ(preset.id(), QStringLiteral("1700000000000"));
    EXPECT_EQ(preset.settings().retries(), 7);
    EXPECT_EQ(preset.createdAt().toMSecsSinceEpoch(), 1700000000123LL);
    EXPECT_EQ(preset.createdAt().timeSpec(), Qt::LocalTime);

    const Json json = preset.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "settings", "createdAt", "isBuiltIn"}));
    EXPECT_EQ(json["settings"], preset.settings().toJson());
    EXPECT_EQ(json["createdAt"], 1700000000123LL);
    EXPECT_EQ(CustomPreset::fromJson(json).toJson(), json);
}

TEST(CustomPreset, StrictReadRefusesMissingOrWrongValues) {
    const std::pair<const char*, Json> cases[] = {
        {"id", nullptr},
        {"id", 5},
        {"name", Json::array()},
        {"settings", "x"},
        {"settings", nullptr},
        {"createdAt", "2024"},
        {"createdAt", 1.5},
        {"createdAt", 8640000000000001LL},
        {"createdAt", -8640000000000001LL},
        {"isBuiltIn", "true"},
        {"settings", {{"retries", "3"}}},
    };
    for (const auto& [key, value] : cases) {
        Json json = validPreset();
        json[key] = value;
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(CustomPreset::fromJson(json), JsonTypeError);
    }
    for (const char* key : {"id", "name", "settings", "createdAt"}) {
        Json json = validPreset();
        json.erase(key);
        EXPECT_THROW(CustomPreset::fromJson(json), JsonTypeError) << key;
    }
    EXPECT_THROW(CustomPreset::fromJson(Json::array()), JsonTypeError);

    Json withoutFlag = validPreset();
    withoutFlag.erase("isBuiltIn");
    EXPECT_FALSE(CustomPreset::fromJson(withoutFlag).isBuiltIn());
    withoutFlag["isBuiltIn"] = nullptr;
    EXPECT_FALSE(CustomPreset::fromJson(withoutFlag).isBuiltIn());
}

TEST(CustomPreset, CopyIsNeverBuiltIn) {
    const CustomPreset builtIn = CustomPreset::gentleYouTubePreset();
    const CustomPreset copy = builtIn.copyWith(builtIn.settings().copyWith({.retries = 3}));
    EXPECT_FALSE(copy.isBuiltIn());
    EXPECT_EQ(copy.id(), builtIn.id());
    EXPECT_EQ(copy.name(), builtIn.name());
    EXPECT_EQ(copy.createdAt(), builtIn.createdAt());
    EXPECT_EQ(copy.settings().retries(), 3);
}
