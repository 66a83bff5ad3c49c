/*
 * Checks that a package can take components from single JSON files in its components folder,
 * beside those of its manifest or without one. The tests write such files first, then add the
 * package folder. After that they ask the package which components it has and look at what was
 * logged.
 */
#include "tests/toolkit/ToolkitFixture.h"
#include "toolkit/Component.h"

#include <fstream>
#include <gtest/gtest.h>

namespace mivo::test {
namespace {

using tk::Packages;

class PackageComponentFilesTest : public ToolkitTest {
protected:
    void WriteComponent(const std::filesystem::path& folder, const std::string& name, std::string_view json) {
        std::filesystem::create_directories(folder / "components");
        std::ofstream(folder / "components" / (name + ".json")) << json;
    }
};

TEST_F(PackageComponentFilesTest, ComponentsInTheirOwnFilesJoinThoseOfPackageJson) {
    const auto folder = WritePackage("Game", R"({"components": {"Cell": {"size": [10, 10]}}})", {"bg.svg"});
    WriteComponent(folder, "GameWnd", R"({"size": [750, 1624], "children": [
        {"kind": "image", "name": "bg", "url": "ui://Game/bg"}]})");
    WriteComponent(folder, "SaveWnd", R"({"size": [750, 1624]})");

    tk::Package* game = Packages::Add((dir.Root() / "UI" / "Game").string());
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->HasComponent("Cell"));
    EXPECT_TRUE(game->HasComponent("GameWnd"));
    EXPECT_TRUE(game->HasComponent("SaveWnd"));
    // Creating the window shows that a component from its own file can use the package's pictures,
    // here bg.
    auto wnd = Packages::Create("Game", "GameWnd");
    ASSERT_NE(wnd, nullptr);
    EXPECT_NE(wnd->GetChild("bg"), nullptr);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PackageComponentFilesTest, APackageOfComponentFilesAloneNeedsNoManifestAndABadFileIsNamed) {
    const auto folder = WritePackage("Solo", "");
    WriteComponent(folder, "Good", R"({"size": [20, 20]})");
    WriteComponent(folder, "Bad", R"({"size": [20, )");

    tk::Package* solo = Packages::Add((dir.Root() / "UI" / "Solo").string());
    ASSERT_NE(solo, nullptr);
    EXPECT_TRUE(solo->HasComponent("Good"));
    EXPECT_FALSE(solo->HasComponent("Bad"));
    // The broken file costs only its own component: the error names package, component and file,
    // and Good is still there.
    EXPECT_TRUE(log.HasError({"\"Solo\"", "\"Bad\"", "Bad.json"}));
    EXPECT_FALSE(log.HasError({"package.json"}));
}

} // namespace
} // namespace mivo::test
