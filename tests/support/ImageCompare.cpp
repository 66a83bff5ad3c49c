/*
 * Decides whether a rendered image is close enough to a stored PNG. MatchesReference either writes
 * the reference, when the environment asks for it, or reads it and holds the result of
 * CompareImages against the caller's two limits. Only a failed comparison writes files, among them
 * the picture made by DiffImage. CompareImages and DiffImage both judge a pixel by ChannelDiff, so
 * they agree on which pixels differ.
 */
#include "tests/support/ImageCompare.h"

#include "engine/PngCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mivo::test {

namespace {

// The largest of the four differences, alpha included: (10, 20, 30, 255) against (12, 20, 25, 255)
// gives 5.
int ChannelDiff(eng::Color32 a, eng::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Flattens a fixture path into one file name, "render/shapes.png" to "render_shapes.png", so the
// failure folder needs no subfolders.
std::string SafeName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

} // namespace

ImageDifference CompareImages(const eng::Texture& actual, const eng::Texture& expected) {
    ImageDifference d;
    d.sameSize = actual.Width() == expected.Width() && actual.Height() == expected.Height();
    if (!d.sameSize) {
        // Pixels of differently sized images cannot be paired, so the measures take their highest
        // values and the larger area counts as differing: 4x4 against 2x10 gives 20 pixels.
        d.maxChannel = 255;
        d.meanChannel = 255;
        d.differingPixels = std::max(actual.Width() * actual.Height(), expected.Width() * expected.Height());
        return d;
    }
    const auto a = actual.GetPixels32();
    const auto e = expected.GetPixels32();
    double sum = 0;
    // Indexing `e` by the size of `a` relies on the equal dimensions checked above.
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int diff = ChannelDiff(a[i], e[i]);
        sum += std::abs(a[i].r - e[i].r) + std::abs(a[i].g - e[i].g) + std::abs(a[i].b - e[i].b) +
               std::abs(a[i].a - e[i].a);
        d.maxChannel = std::max(d.maxChannel, diff);
        d.differingPixels += diff > 0 ? 1 : 0;
    }
    // Divides by four channels per pixel: in a 100-pixel image, one channel off by 8 gives a mean
    // of 8 / 400 = 0.02 but a maxChannel of 8. An empty image gives 0 instead of dividing by zero.
    d.meanChannel = a.empty() ? 0 : sum / (4.0 * static_cast<double>(a.size()));
    return d;
}

eng::Texture DiffImage(const eng::Texture& actual, const eng::Texture& expected) {
    const int w = std::max(actual.Width(), expected.Width());
    const int h = std::max(actual.Height(), expected.Height());
    eng::Texture out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inA = x < actual.Width() && y < actual.Height();
            const bool inE = x < expected.Width() && y < expected.Height();
            const eng::Color32 a = inA ? actual.GetPixel(x, y) : eng::Color32{};
            const eng::Color32 e = inE ? expected.GetPixel(x, y) : eng::Color32{};
            // A pixel that only one image covers counts as the largest difference, so the extra
            // border of the larger image shows in full red.
            const int diff = inA && inE ? ChannelDiff(a, e) : 255;
            if (diff > 0) {
                // The base of 96 keeps small differences visible: 1 gives 98, 50 gives 196, and
                // from 80 upwards the value stays at 255.
                out.SetPixel(x, y, {static_cast<std::uint8_t>(std::min(255, 96 + diff * 2)), 0, 0, 255});
            } else {
                // A third of the average brightness on top of 160 keeps the grey pale and within a
                // byte: black gives 160 and white 85 + 160 = 245.
                const auto grey = static_cast<std::uint8_t>((e.r + e.g + e.b) / 3 / 3 + 160);
                out.SetPixel(x, y, {grey, grey, grey, 255});
            }
        }
    return out;
}

std::filesystem::path FixturePath(const std::string& relative) {
    return std::filesystem::path(MIVO_TEST_FIXTURES) / relative;
}

::testing::AssertionResult MatchesReference(const eng::Texture& actual, const std::string& fixture,
                                            int maxChannel, double meanChannel) {
    const std::filesystem::path reference = FixturePath(fixture);
    const char* update = std::getenv("MIVO_UPDATE_FIXTURES");
    // Only the exact value "1" selects writing; unset or different values go on to the comparison.
    if (update && std::strcmp(update, "1") == 0) {
        std::filesystem::create_directories(reference.parent_path());
        if (!eng::PngCodec::WriteFile(reference, actual, eng::PngOptions::Small()))
            return ::testing::AssertionFailure() << "cannot write reference " << reference;
        return ::testing::AssertionSuccess() << "reference written: " << reference;
    }
    auto expected = eng::PngCodec::ReadFile(reference);
    if (!expected)
        return ::testing::AssertionFailure()
               << "no reference image " << reference << " (run with MIVO_UPDATE_FIXTURES=1 to create it)";
    const ImageDifference d = CompareImages(actual, *expected);
    // Both limits are inclusive. The maximum catches a single strong deviation, the mean a slight
    // one spread over many pixels.
    if (d.sameSize && d.maxChannel <= maxChannel && d.meanChannel <= meanChannel)
        return ::testing::AssertionSuccess();

    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "mivo-render-failures";
    std::filesystem::create_directories(dir);
    const std::filesystem::path actualFile = dir / (SafeName(fixture) + ".actual.png");
    const std::filesystem::path diffFile = dir / (SafeName(fixture) + ".diff.png");
    eng::PngCodec::WriteFile(actualFile, actual);
    eng::PngCodec::WriteFile(diffFile, DiffImage(actual, *expected));
    auto failure = ::testing::AssertionFailure();
    // With different sizes the figures below are the fixed ones from CompareImages, so the message
    // names the sizes first.
    if (!d.sameSize)
        failure << "size " << actual.Width() << "x" << actual.Height() << " differs from the reference's "
                << expected->Width() << "x" << expected->Height() << "; ";
    return failure << fixture << ": max channel difference " << d.maxChannel << " (allowed " << maxChannel
                   << "), mean " << d.meanChannel << " (allowed " << meanChannel << "), " << d.differingPixels
                   << " pixels differ; actual image " << actualFile << ", diff " << diffFile;
}

} // namespace mivo::test
