/*
 * Encodes generated pictures to PNG, decodes them again and compares every pixel, then gives the
 * decoder damaged, foreign and oversized input that it has to refuse with a reason. The noise
 * comes from a generator with a fixed seed, so a failure repeats with the same pixels. Several
 * refusal cases start from valid encoder output and patch bytes at fixed offsets, which relies on
 * the header chunk directly following the 8-byte signature. Tests that write files use a fixture
 * with a folder of its own.
 */
#include "engine/PngCodec.h"

#include "engine/RenderTarget.h"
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

// A file that cannot be opened gives an empty list, which then shows up as a failed decode in the
// caller.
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

// A PNG whose header claims `width` x `height` RGBA pixels, with a valid header checksum and a
// few bytes of image data: what a hostile or damaged file looks like to the decoder.
std::vector<std::uint8_t> HeaderClaiming(std::uint32_t width, std::uint32_t height) {
    // In the encoded file, bytes 0 to 7 are the signature, 8 to 11 the chunk length, 12 to 15 the
    // chunk type, 16 to 19 the width, 20 to 23 the height, 24 to 28 the remaining header fields
    // and 29 to 32 the checksum.
    auto png = PngCodec::Encode(Texture(1, 1));
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the highest byte first: 4096 is 0x1000 and becomes 00 00 10 00.
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // CRC-32 of the chunk type and data, as the format wants it after the IHDR chunk.
    std::uint32_t crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= png[static_cast<std::size_t>(i)];
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set. Without a correct checksum the decoder
        // could refuse the file for that reason, and its size limits would not be tested.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i)
        png[static_cast<std::size_t>(29 + i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// The process id and the test name in the folder name keep tests apart when several run at once.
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
    // The third setting uses neither compression nor a filter, so faults in the plain row layout
    // cannot hide behind either.
    for (PngOptions options :
         {PngOptions::Fast(), PngOptions::Small(), PngOptions{0, eng::PngFilter::None}}) {
        SCOPED_TRACE(testing::Message() << "level " << options.compressionLevel);
        const auto bytes = PngCodec::Encode(original, options);
        ASSERT_FALSE(bytes.empty());
        auto decoded = PngCodec::Decode(bytes);
        ASSERT_TRUE(decoded);
        // PNG is lossless, so not even a difference of one in a channel is accepted.
        EXPECT_EQ(mivo::test::CompareImages(*decoded, original).maxChannel, 0);
    }
}

// Pictures of several sizes one after another on one thread, largest first, so that a buffer
// kept from an earlier picture and not fully overwritten would show in a later one.
TEST(PngCodec, PremultipliedPixelsEncodeAsTheStraightPictureAtEverySizeAndSetting) {
    for (PngOptions options : {PngOptions::Fast(), PngOptions::Small()}) {
        for (const auto& [w, h] : {std::pair{64, 48}, std::pair{37, 23}, std::pair{1, 1}}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " level " << options.compressionLevel);
            const Texture straight = Noise(w, h);
            std::vector<std::uint32_t> words;
            Texture expected(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Premultiplying loses colour at low alpha, and at alpha 0 all of it. The
                    // expected picture is therefore made from the premultiplied word and not from
                    // the original noise.
                    words.push_back(eng::PremultipliedWord(straight.GetPixel(x, y)));
                    expected.SetPixel(x, y, eng::StraightColor(words.back()));
                }
            auto decoded = PngCodec::Decode(PngCodec::EncodePremultiplied(words, w, h, options));
            ASSERT_TRUE(decoded);
            EXPECT_EQ(mivo::test::CompareImages(*decoded, expected).maxChannel, 0);
        }
    }
    // A picture of 2 x 2 needs four words. Five are refused, not cut down to fit.
    EXPECT_TRUE(PngCodec::EncodePremultiplied(std::vector<std::uint32_t>(5), 2, 2).empty())
        << "a mis-sized span";
}

// Neighbouring pixels differ by a small constant step, which suits row filters and strong
// compression; noise would hardly shrink with either setting. The largest value, 127 * 2 = 254,
// still fits a byte.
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
    // Whatever the file stores, the result is 8-bit RGBA: grey is repeated in three channels,
    // formats without alpha become opaque, the palette keeps its own alpha of 128, and 16-bit
    // samples are reduced to 8 bits.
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
    // Flipping all bits ensures that the byte really changes, whatever the encoder wrote there.
    corrupted[good.size() / 2] ^= 0xff;
    auto notPng = std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    // A header announcing 100000 x 100000 pixels must be refused before anything is allocated.
    auto huge = good;
    // 0x000186a0 is 100000, written with the highest byte first, for the width and then the
    // height.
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

TEST(PngCodec, RefusesPicturesBeyondTheLimitsOrTheirOwnDataBeforeTakingTheirMemory) {
    // 16384 x 16384 would be a whole GiB; 4096 x 4096 is allowed but cannot fit in so few bytes.
    std::string why;
    // 16384 * 16384 pixels of 4 bytes are 1 GiB.
    EXPECT_FALSE(PngCodec::Decode(HeaderClaiming(16384, 16384), &why));
    EXPECT_NE(why.find("16384x16384 pixels is more than allowed"), std::string::npos) << why;
    const auto claims = HeaderClaiming(4096, 4096);
    // Shows that the second refusal is about the data: under 100 bytes can unpack to roughly 100
    // KB at most, since deflate shrinks by about 1000 to 1 at best, while the claimed pixels need
    // 64 MiB.
    ASSERT_LT(claims.size(), 100u);
    EXPECT_FALSE(PngCodec::Decode(claims, &why));
    EXPECT_NE(why.find("cannot hold the 4096x4096 pixels"), std::string::npos) << why;

    // A real picture, larger than a use allows.
    const auto big = PngCodec::Encode(Noise(300, 300));
    // The limit is inclusive: a side of exactly 300 passes.
    EXPECT_TRUE(PngCodec::Decode(big, nullptr, eng::PngLimits::Square(300)));
    EXPECT_FALSE(PngCodec::Decode(big, &why, eng::PngLimits::Square(200)));
    EXPECT_NE(why.find("300x300 pixels is more than allowed here"), std::string::npos) << why;
    // Both sides are well under 1024, but 300 * 300 = 90,000 pixels is one more than the 89,999
    // allowed, so the area is checked apart from the sides.
    EXPECT_FALSE(PngCodec::Decode(big, &why, eng::PngLimits{1024, 300 * 300 - 1}));
    // The opposite case: only 20,000 pixels in total, but one side is too long.
    EXPECT_FALSE(PngCodec::Decode(HeaderClaiming(20000, 1), &why)) << "wider than any side allowed";
}

TEST(PngCodec, EncodingAnEmptyTextureFails) {
    // An empty list is how the encoder reports failure, so callers have to check for it before
    // writing the bytes anywhere.
    EXPECT_TRUE(PngCodec::Encode(Texture()).empty());
}

TEST_F(TempFolder, WriteFileReplacesTheOldFileWholeAndLeavesNoTemporary) {
    const auto file = dir_ / "face.png";
    ASSERT_TRUE(PngCodec::WriteFile(file, Noise(4, 4)));
    // A different size from the first picture, so remains of the old file could not pass as the
    // new one.
    const Texture second = Noise(9, 3);
    ASSERT_TRUE(PngCodec::WriteFile(file, second));
    auto read = PngCodec::ReadFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(mivo::test::CompareImages(*read, second).maxChannel, 0);
    // Counts the entries of the folder: the picture alone may be left, with no temporary file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
              1);
}

TEST_F(TempFolder, WriteFileIntoAMissingFolderFailsAndReadFileOfNothingIsEmpty) {
    // Writing does not create the parent folder; the failure is returned and not thrown.
    EXPECT_FALSE(PngCodec::WriteFile(dir_ / "missing" / "x.png", Noise(2, 2)));
    EXPECT_FALSE(PngCodec::ReadFile(dir_ / "nothing.png"));
}

TEST(PngCodec, TextureLoadImageKeepsTheOldPictureOnBadBytes) {
    Texture t = Noise(3, 3);
    const std::vector<std::uint8_t> junk{1, 2, 3};
    // The new picture replaces the old one only after it has decoded completely, so the width is
    // still 3 after this call. The valid bytes that follow change the size as well as the pixels.
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_EQ(t.Width(), 3);
    ASSERT_TRUE(t.LoadImage(Noise(5, 2).EncodeToPNG()));
    EXPECT_EQ(t.Width(), 5);
    EXPECT_EQ(t.Height(), 2);
}

} // namespace
