/*
 * Checks the IOSUtils and NullUtils bridges as components of a scene object: the sign string, the
 * calls that throw, the logged share results and the refusal to report a save. There is no
 * fixture, so each test builds its own stepped engine, which must outlive the component references
 * taken from it.
 */
#include "platform/IOSUtils.h"

#include "core/IMsg.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Texture.h"
#include "platform/NullUtils.h"
#include "tests/support/SteppedEngine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

namespace mivo {
namespace {

TEST(IOSUtils, SignsWithTheAnalyticsKeyAndRefusesWhatItCannotAnswer) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    auto& utils = engine.GetScene().CreateObject("main").AddComponent<IOSUtils>();
    eng::Settings::Set("analytics.appKey", "abcdefabcdefabcdefabcdef");
    // The last part is IOS although this test sets no channel.
    EXPECT_EQ(utils.RequestSign(), "1|abcdefabcdefabcdefabcdef|IOS");
    // IOSUtils throws where it has no answer, whereas NullUtils returns an empty id, as the last
    // test shows.
    EXPECT_THROW(utils.GetDeviceID(), NotImplementedError);
    EXPECT_THROW(utils.GetCountryCode(), NotImplementedError);
    EXPECT_NO_THROW(utils.SetBadger(1));
    EXPECT_NO_THROW(utils.Fit());
}

TEST(IOSUtils, LogsShareOutcomes) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    auto& utils = engine.GetScene().CreateObject("main").AddComponent<IOSUtils>();
    std::vector<std::string> logged;
    // Keeps lines of every kind, so the exact comparison below also proves that the two calls
    // logged nothing else.
    eng::Connection listener = eng::LogStream::AddListener(
        [&](std::string_view message, std::string_view, eng::LogKind) { logged.emplace_back(message); });
    utils.ShareCancel("a");
    utils.ShareSuccess("b");
    listener.Disconnect();
    EXPECT_EQ(logged, (std::vector<std::string>{"ShareCancel=a", "ShareSuccess=b"}));
}

TEST(IOSUtils, BridgesWithoutAnAlbumNeverClaimASave) {
    eng::LogStream::SetQuiet(true);
    test::SteppedEngine engine;
    auto& main = engine.GetScene().CreateObject("main");
    const eng::Texture face(2, 2);
    EXPECT_FALSE(main.AddComponent<IOSUtils>().SaveImagesToPhoto(face));
    EXPECT_FALSE(main.AddComponent<NullUtils>().SaveImagesToPhoto(face));
    // Just the first four bytes of a PNG, not a picture; both bridges must return false for the
    // bytes as they do for a texture.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(main.GetComponent<IOSUtils>()->SaveImagesToPhoto(std::span<const std::uint8_t>(png),
                                                                  AlbumFormat::Png));
    EXPECT_FALSE(main.GetComponent<NullUtils>()->SaveImagesToPhoto(std::span<const std::uint8_t>(png),
                                                                   AlbumFormat::Png));
    EXPECT_EQ(main.GetComponent<NullUtils>()->GetDeviceID(), "");
    EXPECT_EQ(main.GetComponent<NullUtils>()->RequestSign(), "");
}

} // namespace
} // namespace mivo
