/*
 * Recolours a drawn picture by arithmetic instead of drawing it again. StyleColours finds the hex
 * colours of a style sheet, and their offsets let StyleShape blank them and WithStyleColours
 * replace them. Make draws the picture in black, then once for each group of three colours, and
 * stacks the results as bands in one tall surface. Mix adds each colour's share back onto the
 * black band for a given list of values. Values are matched to colours by position, so their order
 * must be the one StyleColours returned.
 */
#include "toolkit/ColourBasis.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fmt/format.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tk {

namespace {

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
}

// Expects a character that passed IsHex; others give a meaningless number. 'B' is lowered to 'b'
// and gives 1 + 10 = 11.
std::uint8_t HexDigit(char c) {
    return static_cast<std::uint8_t>(std::isdigit(static_cast<unsigned char>(c)) != 0
                                         ? c - '0'
                                         : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Takes three or six digits, already checked by the caller, since any length but three is read as
// six. A short digit is doubled by multiplying by 17: "f80" gives 15 * 17 = 255, 8 * 17 = 136 and
// 0.
Rgb ParseHex(std::string_view digits) {
    Rgb rgb{};
    for (std::size_t i = 0; i < 3; ++i)
        rgb[i] = digits.size() == 3
                     ? static_cast<std::uint8_t>(HexDigit(digits[i]) * 17)
                     : static_cast<std::uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    return rgb;
}

// The stride counts bytes, so the offset is added before the cast to pixels. It is widened first
// because the rows of a tall stack of bands could exceed an int.
std::uint32_t* Row(unsigned char* data, int stride, int y) {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

const std::uint32_t* Row(const unsigned char* data, int stride, int y) {
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

bool FullyOpaque(const unsigned char* data, int stride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = Row(data, stride, y);
        if (!std::all_of(row, row + width, [](std::uint32_t p) { return (p >> 24) == 0xff; }))
            return false;
    }
    return true;
}

// An image surface over memory of its own, freed with the surface; the memory is freed at
// once when no surface can be made.
SurfacePtr OwningSurface(unsigned char* data, cairo_format_t format, int width, int height, int stride) {
    static cairo_user_data_key_t owned;
    SurfacePtr surface(cairo_image_surface_create_for_data(data, format, width, height, stride));
    // Cairo reports a failed creation through the status, not through a null pointer. Once the
    // user data is attached, the surface frees the memory, so callers must pass memory from malloc
    // or calloc and must not free it themselves, whatever is returned.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface.get(), &owned, data, std::free) != CAIRO_STATUS_SUCCESS) {
        std::free(data);
        return nullptr;
    }
    return surface;
}

// The colours of one band of the basis coded as pure red, green and blue, the others black.
std::vector<Rgb> CodedColours(std::size_t count, int band) {
    std::vector<Rgb> values(count, Rgb{});
    for (std::size_t k = 0; k < 3; ++k) {
        // `band` counts from 0 here, although its raster is band + 1 of the basis. With five
        // colours, band 1 covers slots 3 and 4, and slot 5 is skipped.
        const std::size_t slot = static_cast<std::size_t>(band) * 3 + k;
        if (slot < count)
            values[slot][k] = 0xff;
    }
    return values;
}

// A product of two bytes divided by 255, rounded, without a division.
constexpr std::uint32_t MulDiv255(std::uint32_t a, std::uint32_t b) {
    // Adding 128 rounds to nearest: 255 * 255 + 128 = 65153, plus 65153 >> 8 = 254 gives 65407,
    // and >> 8 gives 255.
    const std::uint32_t v = a * b + 128;
    return (v + (v >> 8)) >> 8;
}

// One pixel of the mixed raster: the black picture's pixel plus every colour times its share,
// premultiplied colour kept within alpha (rounding may take a sum a step over). `colours` holds
// three per band; a band's pixel holds the first colour's share in red, the second's in green,
// the third's in blue.
std::uint32_t MixPixel(std::uint32_t base, std::span<const std::uint32_t* const> shares, int x,
                       const Rgb* colours) {
    // Alpha comes from the black picture alone, as changing a colour is taken not to change
    // coverage.
    const std::uint32_t a = base >> 24;
    std::array<std::uint32_t, 3> rgb{(base >> 16) & 0xff, (base >> 8) & 0xff, base & 0xff};
    for (std::size_t band = 0; band < shares.size(); ++band) {
        const std::uint32_t word = shares[band][x];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t share = (word >> (16 - 8 * k)) & 0xff;
            const Rgb& colour = colours[3 * band + k];
            for (std::size_t c = 0; c < 3; ++c)
                rgb[c] += MulDiv255(share, colour[c]);
        }
    }
    return (a << 24) | (std::min(rgb[0], a) << 16) | (std::min(rgb[1], a) << 8) | std::min(rgb[2], a);
}

#if defined(__SSE2__)
// The same four pixels at a time, two per register in 16-bit lanes (blue, green, red, alpha).
template <int Lane> __m128i EachPixels(__m128i v) {
    // Multiplying by 0x55 repeats the two-bit lane number four times: lane 2 gives 0xaa, which
    // copies red over all four lanes of a pixel. The low and high shuffles each handle one of the
    // two pixels.
    constexpr int Spread = Lane * 0x55;
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, Spread), Spread);
}

// (v + (v >> 8)) >> 8 is the high half of v * 257.
__m128i MulDiv255(__m128i a, __m128i b) {
    // The largest sum, 65153, fits 16 bits only as an unsigned number, so the high multiply must
    // be the unsigned one.
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(v, _mm_set1_epi16(257));
}

// Lane 2 is red and so carries the first colour's share, matching MixPixel. The colours' alpha
// lane is 0, whose product rounds to 0, so the alpha sum is left as it was.
__m128i AddShares(__m128i sums, __m128i shares, const __m128i* colours) {
    sums = _mm_add_epi16(sums, MulDiv255(EachPixels<2>(shares), colours[0]));
    sums = _mm_add_epi16(sums, MulDiv255(EachPixels<1>(shares), colours[1]));
    return _mm_add_epi16(sums, MulDiv255(EachPixels<0>(shares), colours[2]));
}

// Colours have nothing in the alpha lane, so alpha stays and bounds the others.
__m128i WithinAlpha(__m128i sums) {
    // The comparison is signed and relies on the sums staying below 32768.
    return _mm_min_epi16(sums, EachPixels<3>(sums));
}

// A band's three colours as lanes of two pixels.
struct BandLanes {
    __m128i colours[3];
};

// Returns the first pixel it did not mix, which MixSpan continues from. For 3..12 it does 3 to 6
// and 7 to 10 and returns 11. `from` may be any pixel, hence the unaligned loads and stores.
int MixFours(const std::uint32_t* base, std::span<const std::uint32_t* const> shares, int from, int to,
             const Rgb* colours, std::uint32_t* out) {
    std::vector<BandLanes> lanes(shares.size());
    for (std::size_t i = 0; i < 3 * shares.size(); ++i) {
        const auto [r, g, b] = colours[i];
        // Lanes run blue, green, red, alpha because that is the byte order of a pixel in memory on
        // these processors.
        lanes[i / 3].colours[i % 3] = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
    }
    const __m128i zero = _mm_setzero_si128();
    int x = from;
    for (; x + 4 <= to; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + x));
        __m128i low = _mm_unpacklo_epi8(pixels, zero), high = _mm_unpackhi_epi8(pixels, zero);
        for (std::size_t band = 0; band < shares.size(); ++band) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares[band] + x));
            low = AddShares(low, _mm_unpacklo_epi8(words, zero), lanes[band].colours);
            high = AddShares(high, _mm_unpackhi_epi8(words, zero), lanes[band].colours);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(WithinAlpha(low), WithinAlpha(high)));
    }
    return x;
}
#endif

// Mixes pixels from..to of a row.
void MixSpan(const std::uint32_t* base, std::span<const std::uint32_t* const> shares, int from, int to,
             const Rgb* colours, std::uint32_t* out) {
#if defined(__SSE2__)
    // Both paths round and clamp alike, so where the fours end leaves no seam in the picture.
    from = MixFours(base, shares, from, to, colours, out);
#endif
    for (int x = from; x < to; ++x)
        out[x] = MixPixel(base[x], shares, x, colours);
}

// Where in a row some colour has a share; empty when none has.
std::pair<int, int> ColouredSpan(std::span<const std::uint32_t* const> bands, int width) {
    // `last` is one past the final coloured pixel. Each band is scanned only outside the span
    // found so far: with a width of 10 and shares at 4 to 6, the span is {4, 7}, and a second band
    // with a share at 2 widens it to {2, 7}. A span wider than needed costs only time, since a
    // zero share adds nothing. Without shares the result is {width, width}, and MixRows copies the
    // whole row.
    int first = width, last = 0;
    for (const std::uint32_t* shares : bands) {
        int from = 0, to = width;
        while (from < std::min(first, to) && shares[from] == 0)
            ++from;
        while (to > std::max(last, from) && shares[to - 1] == 0)
            --to;
        first = std::min(first, from);
        last = std::max(last, to);
    }
    return {first, std::max(first, last)};
}

void MixRows(const unsigned char* basis, int stride, int width, int height, bool flipX, bool flipY,
             std::span<const Rgb> colours, unsigned char* out, int outStride) {
    const std::size_t bands = colours.size() / 3;
    std::vector<const std::uint32_t*> shares(bands);
    for (int y = 0; y < height; ++y) {
        const int from = flipY ? height - 1 - y : y;
        const std::uint32_t* base = Row(basis, stride, from);
        // Band 0 is the black picture, so shares start one band down: with a height of 10, row 3
        // of the first colour band is row 23 of the basis. A vertical flip picks the same source
        // row in every band.
        for (std::size_t band = 0; band < bands; ++band)
            shares[band] = Row(basis, stride, static_cast<int>(band + 1) * height + from);
        std::uint32_t* target = Row(out, outStride, y);
        // Beyond the colours' reach the picture is the black one as it stands.
        const auto [first, last] = ColouredSpan(shares, width);
        std::copy(base, base + first, target);
        std::copy(base + last, base + width, target + last);
        MixSpan(base, shares, first, last, colours.data(), target);
        // Mirrored last, because the span and the shares are in the basis's own left-to-right
        // order.
        if (flipX)
            std::reverse(target, target + width);
    }
}

} // namespace

std::vector<StyleColour> StyleColours(std::string_view style) {
    std::vector<StyleColour> colours;
    int depth = 0;
    for (std::size_t i = 0; i < style.size(); ++i) {
        const char c = style[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            continue;
        }
        // Outside braces a # starts an id selector such as #fade, which must not be taken for a
        // colour.
        if (c != '#' || depth <= 0)
            continue;
        std::size_t end = i + 1;
        while (end < style.size() && IsHex(style[end]))
            ++end;
        const std::size_t digits = end - i - 1;
        // The next character is checked too, so that a reference such as #add-on is not read as
        // the colour #add. Runs of other lengths are passed over.
        if ((digits == 3 || digits == 6) && (end == style.size() || !IsNameChar(style[end])))
            colours.push_back({i, digits + 1, ParseHex(style.substr(i + 1, digits))});
        i = end - 1;
    }
    return colours;
}

// Keeps each # and drops its digits, so `a{fill:#f00}` becomes `a{fill:#}`. Sheets that differ
// only in their colours, or in short against long notation, give the same shape.
std::string StyleShape(std::string_view style) {
    std::string shape;
    std::size_t from = 0;
    for (const StyleColour& colour : StyleColours(style)) {
        shape.append(style.substr(from, colour.at + 1 - from));
        from = colour.at + colour.length;
    }
    shape.append(style.substr(from));
    return shape;
}

// `colours` must come from this same `style`, in ascending order. Colours without a value stay as
// written. Every replacement has six digits, so #f00 grows from four characters to seven and the
// old offsets do not fit the result.
std::string WithStyleColours(std::string_view style, std::span<const StyleColour> colours,
                             std::span<const Rgb> values) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < colours.size() && i < values.size(); ++i) {
        out.append(style.substr(from, colours[i].at - from));
        fmt::format_to(std::back_inserter(out), "#{:02x}{:02x}{:02x}", values[i][0], values[i][1],
                       values[i][2]);
        from = colours[i].at + colours[i].length;
    }
    out.append(style.substr(from));
    return out;
}

std::size_t ColourBasis::Bytes(int width, int height, std::size_t colours) {
    return static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) *
           static_cast<std::size_t>(height) * static_cast<std::size_t>(Bands(colours));
}

SurfacePtr ColourBasis::Make(std::string_view style, std::span<const StyleColour> colours, int width,
                             int height, const Draw& draw) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Cairo gives a negative stride for a width it cannot handle.
    if (width <= 0 || height <= 0 || stride <= 0)
        return nullptr;
    // Every band is drawn in place, so making a basis needs no memory beyond the basis.
    auto* data = static_cast<unsigned char*>(std::calloc(Bytes(width, height, colours.size()), 1));
    if (data == nullptr)
        return nullptr;
    const auto band = [&](int index) { return data + static_cast<std::ptrdiff_t>(index) * height * stride; };
    // Draws into the band's zeroed memory, where anything left over would show through or be
    // counted as a share. The view does not own the memory. `draw` works in a unit box, and an
    // error it causes stays on the context until the status is read.
    const auto drawBand = [&](int index, std::span<const Rgb> values) {
        const SurfacePtr view(
            cairo_image_surface_create_for_data(band(index), CAIRO_FORMAT_ARGB32, width, height, stride));
        const CairoPtr cr(cairo_create(view.get()));
        cairo_scale(cr.get(), width, height);
        draw(cr.get(), WithStyleColours(style, colours, values));
        cairo_surface_flush(view.get());
        return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
    };
    // The black band must come first, because every later band is reduced by it.
    bool drawn = drawBand(0, std::vector<Rgb>(colours.size(), Rgb{}));
    for (int index = 1; drawn && index < Bands(colours.size()); ++index) {
        drawn = drawBand(index, CodedColours(colours.size(), index - 1));
        for (int y = 0; drawn && y < height; ++y) {
            const std::uint32_t* dark = Row(band(0), stride, y);
            std::uint32_t* shares = Row(band(index), stride, y);
            for (int x = 0; x < width; ++x) {
                std::uint32_t word = 0;
                for (const int shift : {16, 8, 0}) {
                    // What a colour adds is the coded pixel less the black one: 0x80800000 over
                    // 0x80000000 leaves 0x00800000, a share of 128 for the first colour. Parts in
                    // fixed colours cancel out and stay in band 0 only. Rounding can make a
                    // difference slightly negative, hence the clamp.
                    const int d = static_cast<int>((shares[x] >> shift) & 0xff) -
                                  static_cast<int>((dark[x] >> shift) & 0xff);
                    word |= static_cast<std::uint32_t>(std::clamp(d, 0, 255)) << shift;
                }
                shares[x] = word;
            }
        }
    }
    if (!drawn) {
        std::free(data);
        return nullptr;
    }
    // An opaque picture stays opaque in every colour; its basis says so by its format.
    const cairo_format_t format =
        FullyOpaque(band(0), stride, width, height) ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    return OwningSurface(data, format, width, height * Bands(colours.size()), stride);
}

SurfacePtr ColourBasis::Mix(cairo_surface_t* basis, std::span<const Rgb> values, bool flipX, bool flipY) {
    if (!basis || cairo_surface_get_type(basis) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(basis);
    const int bands = Bands(values.size());
    const int width = cairo_image_surface_get_width(basis);
    const int full = cairo_image_surface_get_height(basis);
    // The band height is derived from the number of values, so pass as many as the basis was made
    // with.
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || full % bands != 0)
        return nullptr;
    const int height = full / bands;
    // Every pixel is written: the memory needs no clearing first.
    const int outStride = cairo_format_stride_for_width(format, width);
    auto* target = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(outStride) * height));
    if (target == nullptr)
        return nullptr;
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(basis);
    const unsigned char* data = cairo_image_surface_get_data(basis);
    const int stride = cairo_image_surface_get_stride(basis);
    // Every band holds three colours; those the sheet lacks are black and add nothing.
    std::vector<Rgb> colours(values.begin(), values.end());
    // MixRows divides the count by three, so without the padding five colours would give one band
    // and lose the last two.
    colours.resize(static_cast<std::size_t>(bands - 1) * 3, Rgb{});
    MixRows(data, stride, width, height, flipX, flipY, colours, target, outStride);
    return OwningSurface(target, format, width, height, outStride);
}

} // namespace tk
