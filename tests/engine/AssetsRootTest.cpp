#include "engine/AssetsRoot.h"

#include "tests/support/TempDataDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// A machine in a folder: an installed program with its assets, a build tree with its program,
// and a source tree's assets.
class AssetsRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Touch(Installed() / "settings.json");
        Touch(Root() / "usr" / "bin" / "mivo");
        Touch(Root() / "build" / "app" / "mivo");
        Touch(Root() / "elsewhere" / "bin" / "mivo");
        Touch(Root() / "src" / "assets" / "settings.json");
    }
    static void Touch(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream{file};
    }
    std::filesystem::path Root() const { return dir_.Root(); }
    std::filesystem::path Installed() const { return Root() / "usr" / "share" / "mivo"; }

    eng::AssetsCandidates From(const std::string& program, const std::string& environment) const {
        eng::AssetsCandidates candidates;
        candidates.executable = Root() / program;
        candidates.installedRelative = "../share/mivo";
        candidates.environment = environment;
        candidates.buildTree = Root() / "build";
        candidates.sourceAssets = Root() / "src" / "assets";
        return candidates;
    }

    mivo::test::TempDataDir dir_;
};

TEST_F(AssetsRootTest, AnInstalledProgramUsesItsOwnAssetsBeforeTheEnvironmentAndTheSourceTree) {
    struct Case {
        const char* program;
        const char* environment;
        std::filesystem::path expected;
    };
    const std::filesystem::path env = Root() / "env-assets";
    const Case cases[] = {
        {"usr/bin/mivo", "", Installed()},
        {"usr/bin/mivo", env.c_str(), Installed()},
        {"build/app/mivo", env.c_str(), env},
        {"build/app/mivo", "", Root() / "src" / "assets"},
        {"elsewhere/bin/mivo", env.c_str(), env},
        // A program copied out of its build tree must not reach back into the source tree.
        {"elsewhere/bin/mivo", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " MIVO_ASSETS=" + c.environment);
        EXPECT_EQ(eng::ChooseAssetsRoot(From(c.program, c.environment)), c.expected);
    }
}

TEST_F(AssetsRootTest, AShareFolderWithoutTheAssetsIsPassedOver) {
    std::filesystem::remove(Installed() / "settings.json");
    EXPECT_EQ(eng::ChooseAssetsRoot(From("usr/bin/mivo", "")), std::filesystem::path{});
    const std::filesystem::path env = Root() / "env-assets";
    EXPECT_EQ(eng::ChooseAssetsRoot(From("usr/bin/mivo", env.string())), env);
}

TEST(AssetsRoot, ThisTestProgramRunsFromItsBuildTree) {
    // Tests run with MIVO_ASSETS set; without it they would still find the source tree's assets.
    eng::AssetsCandidates candidates = eng::ProcessAssetsCandidates();
    candidates.environment.clear();
    EXPECT_FALSE(candidates.executable.empty());
    EXPECT_EQ(eng::ChooseAssetsRoot(candidates), candidates.sourceAssets);
}

} // namespace
