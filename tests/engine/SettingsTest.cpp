/*
 * Checks the static settings store behind eng::Settings against small JSON files written into a
 * temporary folder, and against the settings file the app ships. Most tests start from a cleared
 * store, load or set a few dotted keys and read them back through the typed getters, each of which
 * takes a fallback. Errors and warnings are counted through a log capture, so a test also fixes
 * how often a problem is reported. One test works on the shipped defaults instead, and another
 * compares the shipped keys with the table in the docs.
 */
#include "engine/Settings.h"

#include "engine/Json.h"
#include "engine/Resources.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempDataDir.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

using ::testing::ElementsAre;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The store is static and shared by the whole process, so it is cleared before and after each
    // test; otherwise a key set here would show up in the next one.
    void SetUp() override { eng::Settings::Clear(); }
    void TearDown() override { eng::Settings::Clear(); }

    std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
        auto file = dir_.Root() / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to Load.
        std::ofstream(file) << text;
        return file;
    }

    mivo::test::TempDataDir dir_;
};

// Every key of a JSON object tree, as dotted paths to its leaves.
void CollectKeys(const nlohmann::json& node, const std::string& prefix, std::set<std::string>& keys) {
    // Needs an object, as it.key() throws on array elements. An array counts as one leaf, so
    // {"units": {"list": ["x", "y"]}} gives just "units.list", and an empty object gives no key.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            CollectKeys(*it, key, keys);
        else
            keys.insert(key);
    }
}

} // namespace

TEST_F(SettingsTest, ReadsDottedKeysWithTypesAndFallbacks) {
    const auto file = WriteFile("s.json", R"({
        "app": {"privacyUrl": "https://mivo.example/privacy"},
        "ads": {"demo": {"latencyMs": 800, "fillRate": 0.9, "enabled": true},
                "units": {"video1": "a, b ,c", "list": ["x", "y"], "none": ""}}
    })");
    ASSERT_TRUE(eng::Settings::Load(file));
    EXPECT_EQ(eng::Settings::GetString("app.privacyUrl"), "https://mivo.example/privacy");
    EXPECT_EQ(eng::Settings::GetInt("ads.demo.latencyMs"), 800);
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.fillRate"), 0.9);
    // A whole number in the file may be read as a double too.
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.latencyMs"), 800.0);
    EXPECT_TRUE(eng::Settings::GetBool("ads.demo.enabled"));
    // A string is split at its commas and each piece trimmed, so "a, b ,c" reads like the array
    // ["a", "b", "c"].
    EXPECT_THAT(eng::Settings::GetStringList("ads.units.video1"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(eng::Settings::GetStringList("ads.units.list"), ElementsAre("x", "y"));
    EXPECT_TRUE(eng::Settings::GetStringList("ads.units.none").empty());
    EXPECT_TRUE(eng::Settings::GetStringList("ads.units.missing").empty());
    EXPECT_TRUE(eng::Settings::Has("ads.demo"));
    EXPECT_FALSE(eng::Settings::Has("ads.demo.missing"));

    EXPECT_EQ(eng::Settings::GetString("app.missing", "fallback"), "fallback");
    // The path goes on below a string, which has no children, so the fallback comes back.
    EXPECT_EQ(eng::Settings::GetInt("app.privacyUrl.deeper", 3), 3);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeGivesTheFallbackAndIsReportedOnce) {
    eng::Settings::Set("ads.demo.fillRate", "high");
    // 1.5 is a number but not a whole one; GetInt gives the fallback rather than cutting it to 1.
    eng::Settings::Set("ads.demo.latencyMs", 1.5);
    mivo::test::LogCapture log;
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.fillRate", 0.9), 0.9);
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.fillRate", 0.9), 0.9);
    EXPECT_EQ(eng::Settings::GetInt("ads.demo.latencyMs", 800), 800);
    EXPECT_EQ(eng::Settings::GetString("ads.demo.latencyMs", "x"), "x");
    EXPECT_FALSE(eng::Settings::GetBool("ads.demo.fillRate", false));
    // Five reads failed, three on fillRate and two on latencyMs, so the warning is given once per
    // key, whatever type was asked for.
    EXPECT_EQ(log.Count(eng::LogKind::Warning), 2);
}

TEST_F(SettingsTest, AnOverrideFileChangesOnlyWhatItHolds) {
    ASSERT_TRUE(eng::Settings::Load(WriteFile("base.json", R"({"ads": {"consent": "NON_PERSONALIZED",
        "demo": {"fillRate": 0.9, "latencyMs": 800}}, "app": {"feedbackEmail": "a@mivo.example"}})")));
    ASSERT_TRUE(eng::Settings::Load(WriteFile("override.json", R"({"ads": {"demo": {"fillRate": 0.0}}})")));
    // The fallback of 1 differs from the stored 0.0, so this would fail if a zero were taken for a
    // missing value.
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.fillRate", 1), 0.0);
    EXPECT_EQ(eng::Settings::GetInt("ads.demo.latencyMs"), 800);
    EXPECT_EQ(eng::Settings::GetString("ads.consent"), "NON_PERSONALIZED");
    EXPECT_EQ(eng::Settings::GetString("app.feedbackEmail"), "a@mivo.example");

    eng::Settings::Set("ads.demo.latencyMs", 0);
    EXPECT_EQ(eng::Settings::GetInt("ads.demo.latencyMs", 5), 0);
}

TEST(Settings, AnOverrideFileIsLaidOverTheShippedSettings) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Root() / "override.json";
    std::ofstream(file) << R"({"ads": {"demo": {"fillRate": 0.25}}})";
    // As at start-up: the shell loads the file of --settings before anything read a setting.
    eng::Settings::Reset();
    ASSERT_TRUE(eng::Settings::Load(file));
    EXPECT_DOUBLE_EQ(eng::Settings::GetDouble("ads.demo.fillRate"), 0.25);
    EXPECT_EQ(eng::Settings::GetString("ads.consent"), "NON_PERSONALIZED");
    EXPECT_EQ(eng::Settings::GetInt("ads.demo.latencyMs"), 800);
    // Drops the override again so that later tests don't read 0.25.
    eng::Settings::Reset();
}

TEST_F(SettingsTest, AMissingOrMalformedFileIsLoggedAndLeavesTheSettingsAsTheyWere) {
    eng::Settings::Set("app.privacyUrl", "https://kept.example/");
    mivo::test::LogCapture log;
    // One level deeper than any JSON the app reads may nest.
    const std::string tooDeep =
        "{\"app\": " + std::string(eng::MaxJsonDepth, '[') + std::string(eng::MaxJsonDepth, ']') + "}";
    // A cut-off object, valid JSON whose root is no object, plain text, and arrays nested too
    // deep: each must be refused whole.
    for (const std::string& text :
         {std::string("{\"app\": "), std::string("[1, 2]"), std::string("not json"), tooDeep}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(eng::Settings::Load(WriteFile("bad.json", text)));
    }
    EXPECT_FALSE(eng::Settings::Load(dir_.Root() / "missing.json"));
    EXPECT_EQ(eng::Settings::GetString("app.privacyUrl"), "https://kept.example/");
    // Four bad texts and one missing file, with one error each.
    EXPECT_EQ(log.Count(eng::LogKind::Error), 5);
}

TEST_F(SettingsTest, TheShippedFileHoldsExactlyTheDocumentedKeys) {
    const auto settingsFile = eng::Resources::Resolve("settings.json");
    ASSERT_TRUE(settingsFile);
    std::ifstream in(*settingsFile);
    const auto shipped = nlohmann::json::parse(in);
    std::set<std::string> keys;
    CollectKeys(shipped, "", keys);

    // docs/settings.md lies beside assets/ in the source tree.
    std::ifstream doc(settingsFile->parent_path().parent_path() / "docs" / "settings.md");
    ASSERT_TRUE(doc);
    std::set<std::string> documented;
    // A key's row starts with three characters, a bar, a space and a backtick, so the key begins
    // at index 3. For ads.consent the closing backtick is at 14, and 14 - 3 gives its 11
    // characters.
    for (std::string line; std::getline(doc, line);)
        if (line.starts_with("| `"))
            documented.insert(line.substr(3, line.find('`', 3) - 3));
    // Comparing whole sets fails both for a shipped key without a row and for a row without a
    // shipped key.
    EXPECT_EQ(keys, documented);

    ASSERT_TRUE(eng::Settings::LoadDefault());
    EXPECT_EQ(eng::Settings::GetString("ads.consent"), "NON_PERSONALIZED");
    EXPECT_EQ(eng::Settings::GetString("ads.mediationAppKey").size(), 9u);
    EXPECT_EQ(eng::Settings::GetString("rank.leaderboardId").size(), 18u);
    const std::string appKey = eng::Settings::GetString("analytics.appKey");
    EXPECT_EQ(appKey.size(), 24u);
    EXPECT_EQ(appKey.find_first_not_of("0123456789abcdef"), std::string::npos) << appKey;
    EXPECT_THAT(eng::Settings::GetStringList("ads.units.bottomBanner"), ElementsAre("demo-banner-1"));
    EXPECT_TRUE(eng::Settings::GetStringList("ads.units.topBanner").empty());
}
