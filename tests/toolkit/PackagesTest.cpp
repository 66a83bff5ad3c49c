/*
 * Tests what becomes of a UI package folder: picture files turn into items, components declared in
 * package.json turn into element trees, and faults in the declarations turn into logged errors
 * that name the place. A test writes a folder through the fixture, adds it with Packages::Add and
 * then creates components or fetches pictures from it. Declarations are checked at adding, so
 * tests of broken packages read the log after Add and then see what Create still builds. Packages,
 * the text localiser and the resource root are global state, so loops over broken packages clear
 * the packages and the log before each case. The last test covers the text rules alone.
 */
#include "engine/Resources.h"
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Button.h"
#include "toolkit/Controller.h"
#include "toolkit/Image.h"
#include "toolkit/List.h"
#include "toolkit/Loader.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Shape.h"
#include "toolkit/TextField.h"
#include "toolkit/TextKeys.h"
#include "toolkit/Transition.h"

#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Packages;
using tk::Vec2;

// The image bg and the group _Bottom give no size, so theirs must be derived. _Model starts on
// page "empty", which hides _DescLab. The transition up_in starts at y 2436, which is 812 + 1624:
// one window height below its end position.
constexpr std::string_view GamePackage = R"({
  "components": {
    "Btn": {
      "kind": "button", "size": [200, 80],
      "controllers": [ { "name": "button", "pages": ["up", "down"] } ],
      "children": [
        { "kind": "image", "name": "bg", "url": "ui://Game/btn_bg", "size": [200, 80],
          "pages": { "button": { "look": { "down": { "alpha": 0.6 } } } } },
        { "kind": "loader", "name": "icon", "xy": [10, 10], "size": [60, 60] },
        { "kind": "text", "name": "title", "xy": [80, 0], "size": [120, 80], "fontSize": 30,
          "color": "#FFFFFF", "align": "center", "valign": "middle" }
      ]
    },
    "MainWnd": {
      "size": [750, 1624], "pivot": [0.5, 0.5], "anchor": true,
      "controllers": [ { "name": "_Model", "pages": ["normal", "empty"], "selected": "empty" } ],
      "children": [
        { "kind": "image", "name": "bg", "url": "ui://Game/bg", "flip": "horizontal" },
        { "kind": "component", "name": "_MaleBtn", "url": "ui://Game/Btn", "xy": [100, 1200], "title": "男生",
          "icon": "ui://Game/male" },
        { "kind": "text", "name": "_DescLab", "xy": [0, 100], "size": [750, 60], "text": "选择你的性别开始",
          "pages": { "_Model": { "visible": ["normal"] } } },
        { "kind": "text", "name": "plain", "text": "<b>5 & 6</b>" },
        { "kind": "group", "name": "_Bottom", "xy": [0, 1400], "children": [
            { "kind": "list", "name": "_List", "size": [750, 200], "item": "ui://Game/Btn",
              "layout": "row", "columnGap": 10, "virtual": true, "loop": true },
            { "kind": "shape", "name": "line", "size": [750, 2], "fill": "#33333380" },
            { "kind": "progress", "name": "bar", "size": [400, 20], "max": 50, "value": 25,
              "children": [ { "kind": "shape", "name": "bar", "size": [400, 20] } ] }
        ] }
      ],
      "transitions": [
        { "name": "up_in", "tracks": [
            { "target": "", "property": "xy", "keys": [
                { "time": 0, "value": [375, 2436], "ease": "quadOut" }, { "time": 0.3, "value": [375, 812] } ] },
            { "target": "_Bottom/line", "property": "alpha", "keys": [ { "time": 0, "value": 0 }, { "time": 0.3, "value": 1 } ] }
        ] }
      ]
    }
  }
})";

class PackagesTest : public ToolkitTest {
public:
    // The localiser is global and would outlive the test, so it is taken out again.
    ~PackagesTest() override { tk::SetTextLocaliser(nullptr); }

protected:
    // The folder is only written here, not added, so a test can also see Create add the package by
    // itself. The brackets put round a key tell a looked-up text from one shown as written: 男生
    // becomes <男生>.
    PackagesTest() {
        folder = WritePackage("Game", GamePackage, {"bg.svg", "btn_bg.svg", "male.svg", "部件_1.svg"});
        tk::SetTextLocaliser([](std::string_view key) { return "<" + std::string(key) + ">"; });
    }
    tk::Package* AddGame() { return Packages::Add((dir.Root() / "UI" / "Game").string()); }

    std::filesystem::path folder;
};

// The file package.json lies in the same folder but is no picture, so "package" must not become an
// item. Stems may hold non-ASCII characters.
TEST_F(PackagesTest, EveryPictureFileIsAnItemByItsStem) {
    tk::Package* game = AddGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Name(), "Game");
    EXPECT_TRUE(game->HasImage("部件_1"));
    EXPECT_TRUE(game->HasImage("bg"));
    EXPECT_FALSE(game->HasImage("package"));
    auto picture = Packages::GetPicture("ui://Game/部件_1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Size(), (Vec2{40, 30}));
    EXPECT_EQ(picture, Packages::GetPicture("ui://Game/部件_1")) << "loaded once and shared";
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

TEST_F(PackagesTest, AnItemShownWithAStyleSheetIsARestyledCopyOfItsPicture) {
    ASSERT_NE(AddGame(), nullptr);
    const auto plain = Packages::GetPicture("ui://Game/部件_1");
    const auto styled = Packages::GetPicture("ui://Game/部件_1", "rect{fill:#000 !important}");
    ASSERT_TRUE(plain && styled);
    EXPECT_NE(plain, styled);
    EXPECT_EQ(styled->Size(), plain->Size());
    tk::Image image;
    image.SetUrl("ui://Game/部件_1", "rect{fill:#000 !important}");
    // Compares cache keys, not pointers: equal url and style must give equal keys, but the
    // restyled picture need not be one shared object. The plain picture further down is shared, so
    // there the pointers must match.
    EXPECT_EQ(image.GetPicture()->CacheKey(), styled->CacheKey());
    EXPECT_EQ(image.Style(), "rect{fill:#000 !important}");
    image.SetUrl("ui://Game/部件_1");
    EXPECT_EQ(image.GetPicture(), plain);
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
}

TEST_F(PackagesTest, AddingTwiceIsHarmlessAndRemovingForgetsThePackage) {
    tk::Package* first = AddGame();
    EXPECT_EQ(AddGame(), first);
    EXPECT_EQ(Packages::Find("Game"), first);
    EXPECT_TRUE(Packages::Remove("UI/Game"));
    EXPECT_EQ(Packages::Find("Game"), nullptr);
    EXPECT_FALSE(Packages::Remove("Game"));
}

TEST_F(PackagesTest, ResourcePathsResolveUnderTheAssetsFolderAndComponentsAddTheirPackage) {
    // The root is global, so it is saved and put back at the end. The checks between are EXPECT
    // because a failing ASSERT would return early and leave the changed root to later tests.
    const auto assets = eng::Resources::Root();
    eng::Resources::SetRoot(dir.Root());
    auto wnd = Packages::Create("Game", "MainWnd"); // not added yet: "UI/Game" is added first
    EXPECT_NE(wnd, nullptr);
    EXPECT_NE(Packages::Find("Game"), nullptr);
    EXPECT_EQ(Packages::Add("UI/Game"), Packages::Find("Game"));
    eng::Resources::SetRoot(assets);
}

TEST_F(PackagesTest, AComponentIsBuiltWithItsChildrenControllersAndTransitions) {
    AddGame();
    auto wnd = Packages::Create("Game", "MainWnd");
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? "" : log.errors.front());
    EXPECT_TRUE(log.warnings.empty()) << (log.warnings.empty() ? "" : log.warnings.front());

    EXPECT_EQ(wnd->Name(), "MainWnd");
    EXPECT_EQ(wnd->Size(), (Vec2{750, 1624}));
    EXPECT_TRUE(wnd->PivotIsAnchor());

    auto* bg = wnd->GetChild<tk::Image>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->Size(), (Vec2{40, 30})) << "natural size when none is given";
    EXPECT_EQ(bg->GetFlip(), tk::Flip::Horizontal);

    auto* male = wnd->GetChild<tk::Button>("_MaleBtn");
    ASSERT_NE(male, nullptr);
    EXPECT_EQ(male->Position(), (Vec2{100, 1200}));
    // The child declares only a position, so the size comes from the Btn component. Its title and
    // icon are handed on to the button's own title and loader.
    EXPECT_EQ(male->Size(), (Vec2{200, 80}));
    EXPECT_EQ(male->TextKey(), "男生");
    EXPECT_EQ(male->Title(), "<男生>") << "a CJK text is a locale key";
    ASSERT_NE(male->IconLoader(), nullptr);
    EXPECT_EQ(male->IconLoader()->Url(), "ui://Game/male");
    ASSERT_NE(male->GetController("button"), nullptr);

    // _DescLab is visible on page "normal" only. Index 0 is that page, so selecting it must show
    // the text at once.
    EXPECT_EQ(wnd->GetController("_Model")->SelectedPage(), "empty");
    EXPECT_FALSE(wnd->GetChild("_DescLab")->Visible());
    wnd->GetController("_Model")->SetSelectedIndex(0);
    EXPECT_TRUE(wnd->GetChild("_DescLab")->Visible());

    auto* plain = wnd->GetChild<tk::TextField>("plain");
    EXPECT_EQ(plain->Text(), "<b>5 & 6</b>") << "other texts are shown as written";
    EXPECT_TRUE(plain->TextKey().empty());

    auto* bottom = wnd->GetChild<tk::Group>("_Bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->Size(), (Vec2{750, 200})) << "as large as its children reach";
    auto* list = wnd->GetChildByPath<tk::List>("_Bottom/_List");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsLooping());
    EXPECT_EQ(list->Layout(), tk::ListLayout::Row);
    // The list is virtual, so ten items need only the cells that fill the view. A cell of 200 and
    // a gap of 10 make 210, and 750 / 210 = 3.57 rounds up to 4.
    list->SetNumItems(10);
    EXPECT_EQ(list->NumChildren(), 4) << "750 / 210 per cell";
    auto* line = wnd->GetChildByPath<tk::Shape>("_Bottom/line");
    // The last two digits of an eight-digit colour are its alpha: 0x80 is 128, about 0.502 of 255.
    EXPECT_NEAR(line->FillColor().a, 0x80 / 255.0f, 1e-6);
    auto* bar = wnd->GetChildByPath<tk::ProgressBar>("_Bottom/bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->Value(), 25);
    // Value 25 of max 50 is one half, so the child named "bar" shrinks from 400 to 200.
    EXPECT_FLOAT_EQ(bar->GetChild("bar")->Width(), 200);

    auto* upIn = wnd->GetTransition("up_in");
    ASSERT_NE(upIn, nullptr);
    EXPECT_FLOAT_EQ(upIn->Duration(), 0.3f);
    // The window now belongs to the stage, so the test goes on with the returned pointer. The
    // transition was taken before the move and stays usable, as the window itself is not copied.
    auto* raw = stage.Root().AddChild(std::move(wnd));
    // Play applies the keys at time 0 at once, before a frame has run, so the start position can
    // be checked right after it.
    upIn->Play();
    EXPECT_EQ(raw->Position(), (Vec2{375, 2436}));
    Frames(20);
    EXPECT_EQ(raw->Position(), (Vec2{375, 812}));
}

TEST_F(PackagesTest, InstancesOfAComponentAreIndependent) {
    AddGame();
    auto a = Packages::CreateAs<tk::Button>("Game", "Btn");
    auto b = Packages::CreateAs<tk::Button>("Game", "Btn");
    ASSERT_TRUE(a && b);
    a->SetTitle("A");
    // Index 1 is page "down", whose look sets alpha 0.6 on this instance's bg. The other button
    // must stay at 1, as it has its own controller and children.
    a->GetController("button")->SetSelectedIndex(1);
    EXPECT_EQ(b->Title(), "");
    EXPECT_FLOAT_EQ(b->GetChild("bg")->Alpha(), 1);
    EXPECT_FLOAT_EQ(a->GetChild("bg")->Alpha(), 0.6f);
    EXPECT_EQ(Packages::CreateAs<tk::List>("Game", "Btn"), nullptr) << "a button is no list";
}

TEST_F(PackagesTest, RelocalisingLooksTheKeysUpAgain) {
    AddGame();
    auto* wnd = stage.Root().AddChild(Packages::Create("Game", "MainWnd"));
    tk::SetTextLocaliser([](std::string_view key) { return "[" + std::string(key) + "]"; });
    // Texts are looked up from their kept keys, not from what is shown; otherwise 男生 would now
    // read [<男生>]. The new localiser has to be set before this call.
    stage.Relocalise();
    EXPECT_EQ(wnd->GetChild("_MaleBtn")->Text(), "[男生]");
    EXPECT_EQ(wnd->GetChild("_DescLab")->Text(), "[选择你的性别开始]");
    EXPECT_EQ(wnd->GetChild("plain")->Text(), "<b>5 & 6</b>");
    wnd->GetChild("_DescLab")->SetText("fixed");
    stage.Relocalise();
    EXPECT_EQ(wnd->GetChild("_DescLab")->Text(), "fixed") << "an explicit text drops the key";
}

TEST_F(PackagesTest, MissingPackagesComponentsAndItemsAreReportedByName) {
    AddGame();
    struct Case {
        const char* what;
        std::function<bool()> act;
        std::vector<std::string_view> message;
    };
    const Case cases[] = {
        {"component", [] { return Packages::Create("Game", "NoWnd") == nullptr; }, {"\"Game\"", "\"NoWnd\""}},
        {"package", [] { return Packages::Create("Nowhere", "Wnd") == nullptr; }, {"\"Nowhere\""}},
        {"picture",
         [] { return Packages::GetPicture("ui://Game/none") == nullptr; },
         {"\"Game\"", "\"none\""}},
        {"url", [] { return Packages::CreateFromUrl("Game/Btn") == nullptr; }, {"\"Game/Btn\"", "ui://"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.act());
        // The log is not emptied between these cases, so all parts of a message must stand in one
        // and the same error. Parts spread over several errors do not count.
        bool found = false;
        for (const auto& e : log.errors) {
            bool all = true;
            for (auto part : c.message)
                all = all && e.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found);
    }
}

// Each malformed package keeps what is valid and names the package, component, child and field.
TEST_F(PackagesTest, MalformedDeclarationsAreReportedByNameAndTheRestIsBuilt) {
    struct Case {
        const char* what;
        // One faulty child, placed before a valid shape named "ok", so reading has to go on past
        // the fault.
        std::string_view children;
        std::vector<std::string_view> message;
    };
    // The message parts name the child and the field. A child that is no object has no name and is
    // called by its index, #0. "middle" is a value of valign, not of align, and page 7 fails
    // because _C has only two pages.
    const Case cases[] = {
        {"bad size",
         R"({ "kind": "image", "name": "pic", "size": "big" })",
         {"\"pic\"", "\"size\"", "two numbers"}},
        {"negative size",
         R"({ "kind": "shape", "name": "s", "size": [-1, 5] })",
         {"\"s\"", "\"size\"", "negative"}},
        {"unknown kind", R"({ "kind": "slider", "name": "k" })", {"\"k\"", "\"kind\"", "slider"}},
        {"missing kind", R"({ "name": "nokind" })", {"\"nokind\"", "\"kind\"", "missing"}},
        {"missing picture",
         R"({ "kind": "image", "name": "pic", "url": "ui://Broken/ghost" })",
         {"\"pic\"", "\"url\"", "ui://Broken/ghost"}},
        {"missing component",
         R"({ "kind": "component", "name": "c", "url": "ui://Broken/Ghost" })",
         {"\"c\"", "\"url\"", "Ghost"}},
        {"bad colour",
         R"({ "kind": "text", "name": "t", "color": "red" })",
         {"\"t\"", "\"color\"", "\"red\""}},
        {"bad enum",
         R"({ "kind": "text", "name": "t", "align": "middle" })",
         {"\"t\"", "\"align\"", "left, center, right"}},
        {"bad page",
         R"({ "kind": "shape", "name": "p", "pages": { "_C": { "visible": [7] } } })",
         {"\"p\"", "pages/_C/visible", "no page 7"}},
        {"no controller",
         R"({ "kind": "shape", "name": "p", "pages": { "_X": { "visible": [0] } } })",
         {"\"p\"", "pages/_X", "no controller"}},
        {"not an object", R"(42)", {"child \"#0\"", "expected an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse one package name, and adding a known package again returns the old one.
        // Without the clearing, later cases would still see the first package.
        Packages::Clear();
        log.errors.clear();
        std::string json = R"({ "components": { "Wnd": { "size": [100, 100],
            "controllers": [ { "name": "_C", "pages": ["a", "b"] } ],
            "children": [ )" +
                           std::string(c.children) +
                           R"(, { "kind": "shape", "name": "ok", "size": [10, 10] } ] } } })";
        WritePackage("Broken", json);
        ASSERT_NE(Packages::Add((dir.Root() / "UI" / "Broken").string()), nullptr);
        bool found = false;
        for (const auto& e : log.errors) {
            bool all = e.find("UI package \"Broken\", component \"Wnd\"") != std::string::npos;
            for (auto part : c.message)
                all = all && e.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << (log.errors.empty() ? "no error" : log.errors.front());
        auto wnd = Packages::Create("Broken", "Wnd");
        ASSERT_NE(wnd, nullptr);
        EXPECT_NE(wnd->GetChild("ok"), nullptr) << "the valid child is kept";
    }
}

TEST_F(PackagesTest, ProblemsAreReportedOnceAtAddingNotAtEveryCreation) {
    WritePackage("Broken", R"({ "components": { "Wnd": { "children": [
        { "kind": "image", "name": "pic", "url": "ui://Broken/ghost", "colour": "#fff" } ] } } })");
    Packages::Add((dir.Root() / "UI" / "Broken").string());
    // The missing picture is the one error and the unknown field is a warning. Both come from Add,
    // and the three creations below must leave the error count as it is.
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.HasWarning({"\"pic\"", "\"colour\"", "unknown field"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(Packages::Create("Broken", "Wnd"), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(PackagesTest, UnreadablePackageFilesAreReportedAndKeepTheirImages) {
    struct Case {
        const char* what;
        std::string_view json;
        std::string_view message;
    };
    // The first three cases fail at different depths: the text does not parse, the root is an
    // array, or "components" is an array. Pictures are found by file and not by declaration, so
    // they must survive all four cases.
    for (const Case& c :
         {Case{"not json", "{ components: ", "not valid JSON"}, Case{"no object", "[1, 2]", "an object"},
          Case{"components not an object", R"({ "components": [] })", "\"components\""},
          Case{"no package.json", "", "no package.json"}}) {
        SCOPED_TRACE(c.what);
        Packages::Clear();
        log.errors.clear();
        // Each case starts from a deleted folder, so a package.json written for the case before
        // cannot stand in for the one that has to be absent.
        std::filesystem::remove_all(dir.Root() / "UI" / "Odd");
        WritePackage("Odd", c.json, {"pic.svg"});
        tk::Package* odd = Packages::Add((dir.Root() / "UI" / "Odd").string());
        ASSERT_NE(odd, nullptr);
        EXPECT_TRUE(odd->HasImage("pic"));
        EXPECT_TRUE(log.HasError({"\"Odd\"", c.message}));
    }
    // Without a folder there is nothing to take pictures from, so Add returns null here, where a
    // bad or absent package.json still gave a package.
    EXPECT_EQ(Packages::Add((dir.Root() / "UI" / "Missing").string()), nullptr);
    EXPECT_TRUE(log.HasError({"\"Missing\"", "no folder"}));
}

TEST_F(PackagesTest, AComponentThatContainsItselfIsRefusedWithThePathBackToItself) {
    // A component can lead back to itself through a child's url, a list's cell item, a list's
    // fixed items or a child inside a group. A child with a url and no kind counts as a component.
    struct Case {
        const char* package;
        std::string_view json;
        // The loop as the error spells it: components as package/name with the child that leads on
        // between them. A slash marks a child inside a group, as in g/l, and a fixed list item
        // adds its index, as in l/#0. Where the component itself is the list, there is no child to
        // name.
        const char* path;
    };
    // Lists of one cell first: built without the check, these nest only as deep as the depth
    // limit, so the ASSERT stops the test before the list of two cells, which doubles at every
    // level.
    const Case cases[] = {
        {"Self", R"({ "components": { "A": { "children": [ { "name": "me", "url": "ui://Self/A" } ] } } })",
         "Self/A -> me -> Self/A"},
        {"Loop", R"({ "components": {
            "A": { "children": [ { "kind": "component", "name": "b", "url": "ui://Loop/B" } ] },
            "B": { "children": [ { "kind": "component", "name": "a", "url": "ui://Loop/A" } ] } } })",
         "Loop/A -> b -> Loop/B -> a -> Loop/A"},
        {"Cells", R"({ "components": { "A": { "size": [10, 10], "children": [
            { "kind": "list", "name": "l", "item": "ui://Cells/A", "numItems": 1, "size": [10, 10] } ] } } })",
         "Cells/A -> l -> Cells/A"},
        {"Fixed", R"({ "components": { "A": { "children": [
            { "kind": "list", "name": "l", "items": [ { "url": "ui://Fixed/A" } ] } ] } } })",
         "Fixed/A -> l/#0 -> Fixed/A"},
        {"Nested", R"({ "components": {
            "A": { "children": [ { "kind": "group", "name": "g", "children": [
                { "kind": "list", "name": "l", "item": "ui://Nested/B", "numItems": 1, "size": [10, 10] } ] } ] },
            "B": { "size": [10, 10], "children": [ { "name": "a", "url": "ui://Nested/A" } ] } } })",
         "Nested/A -> g/l -> Nested/B -> a -> Nested/A"},
        {"Whole", R"({ "components": { "A": { "kind": "list", "item": "ui://Whole/A", "numItems": 1,
            "size": [10, 10] } } })",
         "Whole/A -> Whole/A"},
        {"FzPkg", R"({"components":{"A":{"size":[10,10],"children":[{"kind":"list","name":"l",
            "item":"ui://FzPkg/A","numItems":2,"size":[10,10]}]}}})",
         "FzPkg/A -> l -> FzPkg/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        Packages::Clear();
        log.errors.clear();
        WritePackage(c.package, c.json);
        Packages::Add((dir.Root() / "UI" / c.package).string());
        ASSERT_TRUE(log.HasError({"\"A\"", c.path, "contains itself"}))
            << (log.errors.empty() ? "no error" : log.errors.front());
        // The loop must be recognised as one. The depth limit would stop it too, but with a
        // message that does not show the path.
        EXPECT_FALSE(log.HasError({"nest too deep"}));
        EXPECT_EQ(Packages::Create(c.package, "A"), nullptr);
    }
}

TEST_F(PackagesTest, AComponentUsingOneThatContainsItselfIsBuiltWithoutItAndSharingIsNoLoop) {
    WritePackage("Uses", R"({ "components": {
        "A": { "children": [ { "name": "me", "url": "ui://Uses/A" } ] },
        "B": { "children": [ { "name": "a", "url": "ui://Uses/A" },
                             { "name": "c1", "url": "ui://Uses/C" }, { "name": "c2", "url": "ui://Uses/C" } ] },
        "C": { "children": [ { "kind": "shape", "name": "dot" } ] } } })");
    Packages::Add((dir.Root() / "UI" / "Uses").string());
    EXPECT_TRUE(log.HasError({"Uses/A -> me -> Uses/A"}));
    // B only uses a looping component and C is only shared; neither leads back to itself. A check
    // that took each component met twice for a loop would wrongly report C.
    EXPECT_FALSE(log.HasError({"\"B\"", "contains itself"}));
    EXPECT_FALSE(log.HasError({"\"C\"", "contains itself"}));
    auto b = Packages::Create("Uses", "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetChild("a"), nullptr);
    EXPECT_NE(b->GetChild("c1"), nullptr);
    EXPECT_NE(b->GetChild("c2"), nullptr);
}

// A package asks for elements, cells and levels; what it may ask for is bounded, and each bound
// is checked at its value and just over it.
TEST_F(PackagesTest, WhatAPackageMayAskForIsBoundedAndJustOverABoundIsReported) {
    // Children `levels` deep: groups in groups, a shape at the bottom.
    const auto groups = [](int levels) {
        // The leaf is level one and the loop adds the rest, so groups(16) wraps it in 15 groups.
        std::string json = R"({ "kind": "shape", "name": "leaf" })";
        for (int i = 1; i < levels; ++i)
            json = R"({ "kind": "group", "name": "g", "children": [ )" + json + " ] }";
        return json;
    };
    const auto shapes = [](int count) {
        std::string json;
        for (int i = 0; i < count; ++i)
            json += std::string(i == 0 ? "" : ", ") + R"({ "kind": "shape" })";
        return json;
    };
    // The element bound counts what lies below Wnd and not Wnd itself: 10000 shapes pass and one
    // more fails.
    struct Case {
        const char* what;
        std::string children;
        const char* message; // empty: no problem at all
    };
    // Some cases hold numbers that do not fit their type: 1e30 and 99999999999 are beyond an int,
    // and 1e39 is beyond the float limit of about 3.4e38. They must be reported like other bad
    // values, not wrap round or become infinite.
    const Case cases[] = {
        {"1000 cells", R"({ "kind": "list", "name": "l", "item": "ui://Limits/Cell", "numItems": 1000,
            "virtual": true, "size": [10, 10] })",
         ""},
        {"1001 cells", R"({ "kind": "list", "name": "l", "item": "ui://Limits/Cell", "numItems": 1001,
            "virtual": true, "size": [10, 10] })",
         "from 0 to 1000"},
        {"cells beyond an int",
         R"({ "kind": "list", "name": "l", "item": "ui://Limits/Cell", "numItems": 1e30 })",
         "from 0 to 1000"},
        {"16 levels of children", groups(16), ""},
        {"17 levels of children", groups(17), "deeper than 16 levels"},
        {"10000 elements", shapes(10000), ""},
        {"10001 elements", shapes(10001), "more than 10000 elements"},
        {"a size beyond a float", R"({ "kind": "shape", "name": "s", "size": [1e39, 5] })", "too large"},
        {"a page beyond an int",
         R"({ "kind": "shape", "name": "p", "pages": { "_C": { "visible": ["99999999999"] } } })",
         "no page \"99999999999\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packages::Clear();
        log.errors.clear();
        WritePackage("Limits", R"({ "components": {
            "Cell": { "size": [10, 10], "children": [ { "kind": "shape", "name": "dot" } ] },
            "Wnd": { "size": [100, 100], "controllers": [ { "name": "_C", "pages": ["a", "b"] } ],
                     "children": [ )" +
                                   c.children + " ] } } }");
        ASSERT_NE(Packages::Add((dir.Root() / "UI" / "Limits").string()), nullptr);
        // GoogleTest evaluates the streamed text only when a check fails. The check for an empty
        // log fails only if there is an error to show, so front() is not called on an empty log.
        if (*c.message == 0)
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        else
            EXPECT_TRUE(log.HasError({"\"Limits\"", "\"Wnd\"", c.message}))
                << (log.errors.empty() ? "no error" : log.errors.front());
        EXPECT_NE(Packages::Create("Limits", "Wnd"), nullptr) << "what is valid is built";
    }
}

// Instances of instances multiply: five levels of ten make a hundred thousand elements, of which
// only the budget is built.
TEST_F(PackagesTest, InstancesThatMultiplyAreBuiltOnlyWithinTheElementBudget) {
    // L0 holds one shape, and each level above holds ten instances of the one below. Below L1 lie
    // 10 * 2 = 20 elements, below L2 10 * 21 = 210, below L3 2110 and below L4 21110, so the bound
    // of 10000 is already passed under L4.
    std::string json = R"({ "components": { "L0": { "children": [ { "kind": "shape" } ] })";
    for (int level = 1; level <= 5; ++level) {
        json += ", \"L" + std::to_string(level) + "\": { \"children\": [ ";
        for (int i = 0; i < 10; ++i)
            json += std::string(i == 0 ? "" : ", ") + R"({ "url": "ui://Many/L)" + std::to_string(level - 1) +
                    "\" }";
        json += " ] }";
    }
    WritePackage("Many", json + " } }");
    Packages::Add((dir.Root() / "UI" / "Many").string());
    EXPECT_TRUE(log.HasError({"\"Many\"", "\"L5\"", "more than 10000 elements"}));
    // Counts an element and everything below it. A lambda cannot name itself, so it is passed to
    // itself as an argument. AsComponent gives null for an element that is no component, which
    // ends the recursion there.
    const auto count = [](const auto& self, const tk::Element& element) -> int {
        const tk::Component* component = element.AsComponent();
        int n = 1;
        for (int i = 0; component != nullptr && i < component->NumChildren(); ++i)
            n += self(self, *component->ChildAt(i));
        return n;
    };
    const auto built = Packages::Create("Many", "L5");
    ASSERT_NE(built, nullptr);
    // The budget of 10000 elements plus the root, which the count includes.
    EXPECT_LE(count(count, *built), 10001);
}

TEST(TextKeys, CjkTextsAreLocaleKeysAndColourTagsAreTheOnlyMarkup) {
    struct Case {
        std::string_view text;
        bool key;
    };
    // Full-width digits count as CJK, and ASCII brackets beside CJK characters do no harm. The
    // last text holds the first two bytes of a three-byte UTF-8 character; cut short like this, it
    // is no key.
    for (const Case& c :
         {Case{"保存[大]", true}, Case{"Save", false}, Case{"您要退出游戏吗？", true}, Case{"lv.3", false},
          Case{"", false}, Case{"１２", true}, Case{"\xE4\xB8", false}}) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(tk::IsLocaleKey(c.text), c.key);
    }
    struct Strip {
        std::string_view in;
        std::string_view out;
    };
    // An opening tag is removed only with six or eight hex digits, so red and #FF00 stay as text.
    // A closing tag goes even when its opening tag was kept, which is why [color=red]x[/color]
    // loses only its end. HTML tags and entities are left alone.
    for (const Strip& s :
         {Strip{"[color=#FF0000]red[/color] and <b>&amp;</b>", "red and <b>&amp;</b>"},
          Strip{"[color=#12345678]a[/color]", "a"}, Strip{"[color=red]x[/color]", "[color=red]x"},
          Strip{"[color=#FF00]y", "[color=#FF00]y"}}) {
        SCOPED_TRACE(std::string(s.in));
        EXPECT_EQ(tk::StripColorMarkup(s.in), s.out);
    }
}

} // namespace
} // namespace mivo::test
