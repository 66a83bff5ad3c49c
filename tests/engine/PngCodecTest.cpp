#include "engine/PngCodec.h"

#include "tests/support/ImageCompare.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace {

using eng::Color32;
using eng::PngCodec;
using eng::PngOptions;
using eng::Texture;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Colour noise with every alpha value, so premultiplication or channel swaps would show.
Texture Noise(int w, int h) {
    Texture t(w, h);
    std::mt19937 rng(7);
    for (Color32& p : t.MutablePixels())
        p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
             static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
    t.Apply();
    return t;
}

class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mivo-png-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST(PngCodec, RoundTripKeepsEveryPixelExactlyWithBothSettings) {
    const Texture original = Noise(37, 23);
    for (PngOptions options :
         {PngOptions::Fast(), PngOptions::Small(), PngOptions{0, eng::PngFilter::None}}) {
        SCOPED_TRACE(testing::Message() << "level " << options.compressionLevel);
        const auto bytes = PngCodec::Encode(original, options);
        ASSERT_FALSE(bytes.empty());
        auto decoded = PngCodec::Decode(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(mivo::test::CompareImages(*decoded, original).maxChannel, 0);
    }
}

TEST(PngCodec, TheSmallSettingGivesSmallerFilesForSmoothImages) {
    Texture gradient(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            gradient.SetPixel(x, y,
                              {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 128, 255});
    EXPECT_LT(PngCodec::Encode(gradient, PngOptions::Small()).size(),
              PngCodec::Encode(gradient, PngOptions::Fast()).size());
}

TEST(PngCodec, DecodesGreyPaletteAndSixteenBitFilesToRgba) {
    struct Case {
        const char* file;
        std::vector<Color32> expected;
    } cases[] = {
        {"render/gray8.png", {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}},
        {"render/palette.png", {{255, 0, 0, 255}, {0, 0, 255, 128}}},
        {"render/rgb16.png", {{255, 128, 0, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto t = PngCodec::Decode(ReadAll(mivo::test::FixturePath(c.file)));
        ASSERT_TRUE(t);
        ASSERT_EQ(t->GetPixels32().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(t->GetPixels32()[i], c.expected[i]) << "pixel " << i;
    }
}

TEST(PngCodec, RejectsDamagedDataWithAReason) {
    auto good = PngCodec::Encode(Noise(8, 8));
    auto truncated =
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    auto corrupted = good;
    corrupted[good.size() / 2] ^= 0xff;
    auto notPng = std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    // A header announcing 100000 x 100000 pixels must be refused before anything is allocated.
    auto huge = good;
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;
    huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xa0;

    for (const auto& [name, bytes] :
         {std::pair{"truncated", truncated}, std::pair{"corrupted", corrupted}, std::pair{"not png", notPng},
          std::pair{"huge", huge}, std::pair{"empty", std::vector<std::uint8_t>{}}}) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_FALSE(PngCodec::Decode(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(PngCodec, EncodingAnEmptyTextureFails) {
    EXPECT_TRUE(PngCodec::Encode(Texture()).empty());
}

TEST_F(TempFolder, WriteFileReplacesTheOldFileWholeAndLeavesNoTemporary) {
    const auto file = dir_ / "face.png";
    ASSERT_TRUE(PngCodec::WriteFile(file, Noise(4, 4)));
    const Texture second = Noise(9, 3);
    ASSERT_TRUE(PngCodec::WriteFile(file, second));
    auto read = PngCodec::ReadFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(mivo::test::CompareImages(*read, second).maxChannel, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
              1);
}

TEST_F(TempFolder, WriteFileIntoAMissingFolderFailsAndReadFileOfNothingIsEmpty) {
    EXPECT_FALSE(PngCodec::WriteFile(dir_ / "missing" / "x.png", Noise(2, 2)));
    EXPECT_FALSE(PngCodec::ReadFile(dir_ / "nothing.png"));
}

TEST(PngCodec, TextureLoadImageKeepsTheOldPictureOnBadBytes) {
    Texture t = Noise(3, 3);
    const std::vector<std::uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_EQ(t.Width(), 3);
    ASSERT_TRUE(t.LoadImage(Noise(5, 2).EncodeToPNG()));
    EXPECT_EQ(t.Width(), 5);
    EXPECT_EQ(t.Height(), 2);
}

} // namespace
