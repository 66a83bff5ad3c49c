/*
 * Tests what the bridges share: splitting an answer at bars, filling text templates, and starting
 * the screen. A native answer arrives as a named call on "main", its third field is parsed, and a
 * "GameMain" call passes on the display size and that number, which a probe component on the same
 * object records. The flag isInitScreen lets this happen once.
 */
#include "platform/ISDKUtils.h"

#include "engine/Display.h"
#include "engine/Log.h"
#include "platform/NullUtils.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

class GameMainProbe : public eng::Component {
public:
    bool OnCall(std::string_view name, const eng::CallArg& arg) override {
        // Returning false leaves other calls, such as GetFitHeight, to the bridge on the same
        // object.
        if (name != "GameMain")
            return false;
        // std::get throws if the argument holds another type, so a wrong payload cannot pass
        // unnoticed.
        received.push_back(std::get<std::vector<int>>(arg));
        return true;
    }
    std::vector<std::vector<int>> received;
};

TEST(ISDKUtils, NotchAnswersStartTheScreenWithTheirThirdField) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    eng::Display::SetSize(720, 1600);
    auto& main = engine.GetScene().CreateObject("main");
    auto& probe = main.AddComponent<GameMainProbe>();
    auto& bridge = main.AddComponent<NullUtils>();
    struct Case {
        const char* answer;
        int fit;
    };
    // Blanks around a field are ignored and a fourth field changes nothing: "1|2|3|4" gives 3. A
    // third field that is missing or not a number gives 0, so the screen starts in any case.
    const Case cases[] = {
        {"720|1600|87", 87}, {" 1 | 2 | 42 ", 42}, {"1|2|3|4", 3}, {"0|0|x", 0},
        {"87", 0},           {"1|2", 0},           {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        probe.received.clear();
        // Clears the latch; without it only the first case would reach the probe.
        bridge.isInitScreen = false;
        // The answer arrives the way native answers do: as a named call on "main".
        EXPECT_EQ(engine.GetScene().SendCall("main", "GetFitHeight", std::string(c.answer)), 1);
        ASSERT_EQ(probe.received.size(), 1u);
        EXPECT_EQ(probe.received[0], (std::vector<int>{720, 1600, c.fit}));
        EXPECT_TRUE(bridge.isInitScreen);
    }
    eng::Display::Reset();
}

TEST(ISDKUtils, TheScreenStartsOnlyOnce) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    auto& main = engine.GetScene().CreateObject("main");
    auto& probe = main.AddComponent<GameMainProbe>();
    auto& bridge = main.AddComponent<NullUtils>();
    // Zero is a valid start and uses up the only one, so the later 87 and 5 are discarded.
    bridge.InitScreen(0);
    bridge.GetFitHeight("1|1|87");
    bridge.InitScreen(5);
    ASSERT_EQ(probe.received.size(), 1u);
    EXPECT_EQ(probe.received[0][2], 0);
}

TEST(ISDKUtils, FormatsLocalisedTemplates) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Placeholders may repeat or change order. An index past the three arguments, a name, empty
    // braces or an open brace stays in the text as written.
    const Case cases[] = {
        {"{0}惊喜{1}", "AA惊喜BB"},
        {"{1}{0}{1}", "BBAABB"},
        {"{0}你可以领取{1}个奖励{2}", "AA你可以领取BB个奖励CC"},
        {"{3} and {x} and {} and {", "{3} and {x} and {} and {"},
        {"no placeholders", "no placeholders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(ISDKUtils::FormatText(c.pattern, {"AA", "BB", "CC"}), c.expected);
    }
}

TEST(ISDKUtils, SplitsAnswersAtBars) {
    // There is one field more than there are bars, so an empty answer is one empty field and not
    // an empty list.
    EXPECT_EQ(ISDKUtils::SplitFields(""), std::vector<std::string>{""});
    EXPECT_EQ(ISDKUtils::SplitFields("a||c"), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(ISDKUtils::SplitFields("a|"), (std::vector<std::string>{"a", ""}));
}

} // namespace
} // namespace mivo
