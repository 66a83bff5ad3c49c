// The layout of every window a user can reach, in the real app at three screen sizes: no two
// buttons a finger can reach on the top window lie over each other, and each lies on the screen.
// A button inside another button is part of it, not a second one. Pairs that are meant to
// overlap are listed with their reason in DeliberateOverlaps.

#include "app/AppRuntime.h"
#include "tests/support/LiveApp.h"
#include "tests/support/ScriptRun.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"
#include "ui/NetErrorWindow.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using test::LiveApp;

// How far two buttons may touch, and a button pass the screen's edge, in stage units: the
// rounding of a layout, never a finger's width.
constexpr float Slack = 2;

// A window and the way a user reaches it from the main window. `script` runs after the main
// window is shown and ends with the window on top and at rest; `open`, when set, opens a window
// that no message names, before the script runs.
struct Reach {
    const char* window;
    const char* script;
    std::unique_ptr<UIBase> (*open)() = nullptr;
};

std::unique_ptr<UIBase> OpenNetError() {
    auto wnd = std::make_unique<NetErrorWindow>();
    wnd->Open();
    return wnd;
}

const Reach Windows[] = {
    {"MainWnd", "wait 800\n"},
    {"GameWnd", "tap MainWnd/_MaleBtn\nwait-window GameWnd 2000\nwait 800\n"},
    {"SaveWnd", "tap MainWnd/_MaleBtn\nwait-window GameWnd 2000\nwait 500\n"
                "tap GameWnd/_SaveBtn\nwait-window SaveWnd 2000\nwait 800\n"},
    {"SaveSuccessWnd", "tap MainWnd/_MaleBtn\nwait-window GameWnd 2000\nwait 500\n"
                       "tap GameWnd/_SaveBtn\nwait-window SaveWnd 2000\nwait 500\n"
                       "tap SaveWnd/_Bottom/_ExportBtn\nwait-window SaveSuccessWnd 2000\nwait 800\n"},
    // With a saved face, in editing, so that a cell and its delete button are shown.
    {"HistoryWnd", "tap MainWnd/_MaleBtn\nwait-window GameWnd 2000\nwait 500\n"
                   "tap GameWnd/_SaveBtn\nwait-window SaveWnd 2000\nwait 500\n"
                   "tap SaveWnd/_HomeBtn\nwait-window MainWnd 2000\nwait 500\n"
                   "tap MainWnd/_HistoryBtn\nwait-window HistoryWnd 2000\nwait 500\n"
                   "tap HistoryWnd/_Editor\nwait 800\n"},
    {"BuyOkWnd", "tap MainWnd/_MaleBtn\nwait-window GameWnd 2000\nwait 500\n"
                 "tap GameWnd/_Bottom/_List/#6\nwait-window BuyOkWnd 2000\nwait 800\n"},
    {"SettingWnd", "send OpenSettingWnd\nwait-window SettingWnd 2000\nwait 800\n"},
    {"LanguageWnd", "send OpenLanguageWnd\nwait-window LanguageWnd 2000\nwait 800\n"},
    {"HelpWnd", "send OpenHelpWnd\nwait-window HelpWnd 2000\nwait 800\n"},
    {"ExitWnd", "send OpenExitWnd\nwait-window ExitWnd 2000\nwait 800\n"},
    {"ShopWnd", "send OpenShop\nwait-window ShopWnd 2000\nwait 800\n"},
    {"FreeCoinsWnd", "send OpenFreeCoins\nwait-window FreeCoinsWnd 2000\nwait 800\n"},
    // The gifts turn over before the window comes to rest.
    {"FreeGiftWnd", "send OpenFreeGift\nwait-window FreeGiftWnd 2000\nwait 4200\n"},
    {"OnlineRewardWnd", "send OpenOnlineRewardWnd\nwait-window OnlineRewardWnd 2000\nwait 800\n"},
    {"GoodWnd", "send OpenGoodWnd 1\nwait-window GoodWnd 2000\nwait 800\n"},
    {"PauseWnd", "send OpenPauseWnd 0\nwait-window PauseWnd 2000\nwait 800\n"},
    {"StopWnd", "send OpenStopWnd\nwait-window StopWnd 2000\nwait 800\n"},
    {"NetErrorWnd", "wait-window NetErrorWnd 2000\nwait 800\n", OpenNetError},
};

const char* const Sizes[] = {"750x1624", "1080x2340", "720x1280"};

// Two buttons of a window that lie over each other on purpose, by their paths below the window;
// a path ending in '/' stands for everything below it.
struct Deliberate {
    const char* window;
    const char* first;
    const char* second;
    const char* reason;
};

const Deliberate DeliberateOverlaps[] = {
    {"GameWnd", "_DrawImg/", "_DrawImg/",
     "the face's parts are the layers of one picture, stacked in the drawing area; a finger drags and "
     "pinches the part of the chosen layer"},
    {"GameWnd", "_DrawImg/", "_BackBtn",
     "the step buttons sit in the drawing area's corners, above its parts"},
    {"GameWnd", "_DrawImg/", "_ForwardBtn",
     "the step buttons sit in the drawing area's corners, above its parts"},
    {"FreeGiftWnd", "_BtmPanel/gifts/", "_BtmPanel/gifts/",
     "the gifts rock while the user picks one, each leaning up to 7 degrees against its neighbours, so "
     "their corners cross; upright they stand 5 apart"},
};

bool Matches(std::string_view pattern, std::string_view path) {
    return pattern.ends_with('/') ? path.starts_with(pattern) : path == pattern;
}

bool IsDeliberate(std::string_view window, const std::string& a, const std::string& b) {
    return std::any_of(std::begin(DeliberateOverlaps), std::end(DeliberateOverlaps),
                       [&](const Deliberate& d) {
                           return d.window == window && ((Matches(d.first, a) && Matches(d.second, b)) ||
                                                         (Matches(d.first, b) && Matches(d.second, a)));
                       });
}

// A box on the stage by its four corners in turn: a rotated or scaled button is no upright
// rectangle.
using Quad = std::array<tk::Vec2, 4>;

// A button as the finger finds it: its path below the window and its box on the stage, cut to
// whatever clips it.
struct ShownButton {
    const tk::Button* button;
    std::string path;
    Quad box;
};

Quad Corners(const tk::Rect& r) {
    return {tk::Vec2{r.x, r.y}, tk::Vec2{r.x + r.width, r.y}, tk::Vec2{r.x + r.width, r.y + r.height},
            tk::Vec2{r.x, r.y + r.height}};
}

Quad StageQuad(const tk::Element& e) {
    return {e.LocalToGlobal({0, 0}), e.LocalToGlobal({e.Width(), 0}), e.LocalToGlobal(e.Size()),
            e.LocalToGlobal({0, e.Height()})};
}

tk::Rect Bounds(const Quad& q) {
    tk::Vec2 from = q[0], to = q[0];
    for (const tk::Vec2& c : q) {
        from = {std::min(from.x, c.x), std::min(from.y, c.y)};
        to = {std::max(to.x, c.x), std::max(to.y, c.y)};
    }
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

tk::Rect Intersect(const tk::Rect& a, const tk::Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width),
                bottom = std::min(a.y + a.height, b.y + b.height);
    return {x, y, std::max(0.f, right - x), std::max(0.f, bottom - y)};
}

// The box left of `e` once every clipping ancestor below the window has cut it (the cells of
// lists, which stand upright); null when nothing is left.
std::optional<Quad> ClippedBox(const tk::Element& e, const tk::Component& window) {
    Quad box = StageQuad(e);
    for (const tk::Component* p = e.Parent(); p != nullptr && p != &window; p = p->Parent())
        if (p->ClipsChildren())
            box = Corners(Intersect(Bounds(box), Bounds(StageQuad(*p))));
    const tk::Rect bounds = Bounds(box);
    if (bounds.width <= 0 || bounds.height <= 0)
        return std::nullopt;
    return box;
}

// How deep two convex boxes reach into each other: the least overlap of their shadows on the
// axes of their edges, 0 when some axis separates them.
float Depth(const Quad& a, const Quad& b) {
    float depth = std::numeric_limits<float>::max();
    for (const Quad* q : {&a, &b})
        for (std::size_t i = 0; i < q->size(); ++i) {
            const tk::Vec2 edge = (*q)[(i + 1) % q->size()] - (*q)[i];
            const float length = edge.Length();
            if (length <= 0)
                continue;
            const tk::Vec2 axis{-edge.y / length, edge.x / length};
            auto shadow = [&](const Quad& box) {
                float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
                for (const tk::Vec2& c : box) {
                    const float d = c.x * axis.x + c.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [aLo, aHi] = shadow(a);
            const auto [bLo, bHi] = shadow(b);
            depth = std::min(depth, std::max(0.f, std::min(aHi, bHi) - std::max(aLo, bLo)));
        }
    return depth;
}

bool ReachableByFinger(const tk::Element& e) {
    if (!IsShownToUser(e))
        return false;
    for (const tk::Element* p = &e; p != nullptr; p = p->Parent())
        if (!p->Touchable())
            return false;
    return true;
}

std::string PathBelow(const tk::Element& e, const tk::Component& window) {
    std::string path = e.Name();
    for (const tk::Component* p = e.Parent(); p != nullptr && p != &window; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

void CollectButtons(const tk::Component& from, const tk::Component& window, std::vector<ShownButton>& out) {
    for (int i = 0; i < from.NumChildren(); ++i) {
        const tk::Element& child = *from.ChildAt(i);
        if (const auto* button = dynamic_cast<const tk::Button*>(&child);
            button != nullptr && ReachableByFinger(child))
            if (const std::optional<Quad> box = ClippedBox(child, window))
                out.push_back({button, PathBelow(child, window), *box});
        if (const tk::Component* c = child.AsComponent())
            CollectButtons(*c, window, out);
    }
}

std::string Describe(const Quad& q) {
    const tk::Rect r = Bounds(q);
    std::ostringstream text;
    text << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return text.str();
}

bool OnScreen(const Quad& q, tk::Vec2 screen) {
    const tk::Rect r = Bounds(q);
    return r.x >= -Slack && r.y >= -Slack && r.x + r.width <= screen.x + Slack &&
           r.y + r.height <= screen.y + Slack;
}

struct Case {
    const Reach* reach;
    const char* size;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.reach->window << " at " << c.size;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Reach& reach : Windows)
        for (const char* size : Sizes)
            cases.push_back({&reach, size});
    return cases;
}

class WindowButtons : public ::testing::TestWithParam<Case> {};

TEST_P(WindowButtons, NoTwoButtonsOfTheTopWindowOverlapAndEachLiesOnTheScreen) {
    const Case& c = GetParam();
    test::ScriptRun run;
    LiveApp app(run);
    ASSERT_EQ(
        app.Play(std::string("lang English\nsize ") + c.size + "\nads instant\nwait-window MainWnd 10000\n"),
        0)
        << app.Err();
    const std::unique_ptr<UIBase> opened = c.reach->open != nullptr ? c.reach->open() : nullptr;
    ASSERT_EQ(app.Play(c.reach->script), 0) << app.Err();
    const tk::Component* window = app.Runtime().TopWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window, app.Runtime().FindWindow(c.reach->window))
        << "another window is on top: " << window->Name();

    std::vector<ShownButton> buttons;
    CollectButtons(*window, *window, buttons);
    ASSERT_FALSE(buttons.empty()) << "a window without buttons cannot be left";
    const tk::Vec2 screen = app.Runtime().Stage().Size();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ShownButton& a = buttons[i];
        EXPECT_TRUE(OnScreen(a.box, screen)) << a.path << " at " << Describe(a.box)
                                             << " leaves the screen of " << screen.x << " x " << screen.y;
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const ShownButton& b = buttons[j];
            if (a.button->IsDescendantOf(b.button) || b.button->IsDescendantOf(a.button))
                continue;
            if (IsDeliberate(c.reach->window, a.path, b.path))
                continue;
            EXPECT_LE(Depth(a.box, b.box), Slack) << a.path << " at " << Describe(a.box) << " lies over "
                                                  << b.path << " at " << Describe(b.box);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowButtons, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string size = info.param.size;
                             std::replace(size.begin(), size.end(), 'x', '_');
                             return std::string(info.param.reach->window) + "_" + size;
                         });

} // namespace
} // namespace mivo
