// What the parts look like when drawn where the editor puts them: every list holds distinct
// shapes, whatever their colours; front hair leaves the eyes and brows in sight; nothing
// reaches out of the drawing area; and the parts of the skin and hair roles all take their
// role's colour.

#include "tests/face/FaceArtFiles.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/GObjectPtr.h"

#include <cairo.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mivo::test::art;

constexpr double Area = 600;

// A part's picture drawn at its default place in a canvas that covers the drawing area and a
// margin around it, `scale` pixels per UI unit.
struct Raster {
    int width = 0, height = 0;
    double scale = 1, margin = 0;
    std::vector<std::uint32_t> pixels; // premultiplied ARGB

    std::size_t At(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
    std::uint8_t Alpha(int x, int y) const { return pixels[At(x, y)] >> 24; }
    bool Covered(int x, int y) const { return Alpha(x, y) > 127; }
};

using Handle = tk::GObjectPtr<RsvgHandle>;

Handle LoadSvg(const fs::path& file, const std::string& css) {
    const std::string data = ReadFile(file);
    GError* raw = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &raw));
    if (const tk::GErrorPtr error(raw); !handle) {
        ADD_FAILURE() << file << ": " << (error ? error->message : "?");
        return nullptr;
    }
    if (css.empty())
        return handle;
    const bool styled = rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(css.data()),
                                                   css.size(), &raw);
    if (const tk::GErrorPtr error(raw); !styled)
        ADD_FAILURE() << file << ": " << (error ? error->message : "?");
    return handle;
}

// Draws a part the way the editor places it at its row's offset: the picture's viewBox is its
// window of the drawing area; a pair is drawn a second time mirrored about the vertical centre.
Raster Draw(const Row& row, const std::string& css, double scale = 0.5, double margin = 0) {
    Raster r;
    r.scale = scale;
    r.margin = margin;
    r.width = r.height = static_cast<int>((Area + 2 * margin) * scale);
    r.pixels.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
    const fs::path file = Picture(row.at("_Name"));
    Svg svg;
    std::string error;
    Handle handle = LoadSvg(file, css);
    if (!handle || !ParseSvg(file, svg, error))
        return r;
    const bool pair = Int(*TheTables().Layer(Int(row, "_FaceLayer")), "_Plural") == 1;
    const tk::SurfacePtr surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(r.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, r.width, r.height, r.width * 4));
    const tk::CairoPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, margin, margin);
    for (int copy = 0; copy < (pair ? 2 : 1); ++copy) {
        cairo_save(cr);
        if (copy == 1) {
            cairo_translate(cr, Area, 0);
            cairo_scale(cr, -1, 1);
        }
        // The editor shows a picture within its box: nothing beyond the viewBox is ever seen.
        const RsvgRectangle viewport{svg.viewBox[0], svg.viewBox[1], svg.width, svg.height};
        cairo_rectangle(cr, viewport.x, viewport.y, viewport.width, viewport.height);
        cairo_clip(cr);
        rsvg_handle_render_document(handle.get(), cr, &viewport, nullptr);
        cairo_restore(cr);
    }
    return r;
}

// Every colour role class painted one colour of its own, far from the others: what is left is
// the shape of each role, whatever colours a part or a face chose.
std::string StrippedColours() {
    static const char* const Fills[] = {
        "skin",  "skin-shade", "hair",   "hair-shade", "iris",      "pupil",       "sclera",       "shine",
        "lips",  "mouth",      "tongue", "teeth",      "cloth",     "cloth-shade", "cloth-accent", "blush",
        "metal", "lens",       "bg",     "bg-shade",   "bg-accent", "accent",      "tile",         "ghost"};
    static const char* const Strokes[] = {"line", "hair-shine", "cloth-line", "blush-line", "metal-line"};
    std::string css;
    int i = 0;
    for (const char* cls : Fills) {
        // Three levels per channel give 27 colours at least 127 apart in some channel.
        const int r = i % 3 * 127, g = i / 3 % 3 * 127, b = i / 9 % 3 * 127;
        char rule[80];
        std::snprintf(rule, sizeof rule, ".%s{fill:#%02x%02x%02x!important}", cls, r, g, b);
        css += rule;
        ++i;
    }
    for (const char* cls : Strokes)
        css += "." + std::string(cls) + "{stroke:#ffffff!important}";
    return css;
}

// The share of pixels, among those either raster covers, where the two differ, and how many.
struct Differing {
    double share;
    std::size_t pixels;
};

Differing Compare(const Raster& a, const Raster& b) {
    std::size_t either = 0, differ = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const std::uint32_t p = a.pixels[i], q = b.pixels[i];
        if ((p >> 24) < 32 && (q >> 24) < 32)
            continue;
        ++either;
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(
                d, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
        if (d > 40)
            ++differ;
    }
    return {either == 0 ? 0 : static_cast<double>(differ) / static_cast<double>(either), differ};
}

double Difference(const Raster& a, const Raster& b) {
    return Compare(a, b).share;
}

std::string SexName(int sex) {
    return sex == Male ? " male" : " female";
}

TEST(FaceArtShapes, NoTwoPartsOfAListHaveTheSameShapeOnceColoursAreStripped) {
    // Recolours of one shape differ in no pixel here; distinct shapes differ in a visible
    // share of what they cover, and in at least an 8 x 8 unit patch even where one of them is
    // large (a neck with a crease too thin to see is the same neck).
    constexpr double LeastShare = 0.005;
    constexpr std::size_t LeastPixels = 16;
    const auto& t = TheTables();
    const std::string css = StrippedColours();
    std::map<std::string, Raster> drawn;
    for (const auto& layer : t.layers) {
        for (int sex : {Female, Male}) {
            const auto list = t.List(Int(layer, "_Layer"), sex);
            std::vector<const Raster*> rasters;
            for (const Row* row : list) {
                auto [it, made] = drawn.try_emplace(row->at("_Name"));
                if (made)
                    it->second = Draw(*row, css);
                rasters.push_back(&it->second);
            }
            for (std::size_t i = 0; i < list.size(); ++i)
                for (std::size_t k = i + 1; k < list.size(); ++k) {
                    const Differing d = Compare(*rasters[i], *rasters[k]);
                    EXPECT_TRUE(d.share >= LeastShare && d.pixels >= LeastPixels)
                        << layer.at("_LayerName") << SexName(sex) << ": " << list[i]->at("_Name") << " and "
                        << list[k]->at("_Name") << " have the same shape (" << d.pixels << " pixels, "
                        << d.share * 100 << "% differ)";
                }
        }
    }
}

// The layer whose parts a test looks at, by name.
int LayerNumber(const std::string& name) {
    for (const auto& r : TheTables().layers)
        if (r.at("_LayerName") == name)
            return Int(r, "_Layer");
    ADD_FAILURE() << "no layer " << name;
    return -1;
}

TEST(FaceArtShapes, EveryFrontHairLeavesNineTenthsOfTheEyesAndBrowsOnEveryFaceInSight) {
    const auto& t = TheTables();
    for (int sex : {Female, Male}) {
        // Where eyes and brows can be: every eye and brow of the sex at its place.
        Raster features;
        for (const char* layer : {"Eye", "E.Brow"})
            for (const Row* row : t.List(LayerNumber(layer), sex)) {
                const Raster r = Draw(*row, "");
                if (features.pixels.empty())
                    features = r;
                for (std::size_t i = 0; i < r.pixels.size(); ++i)
                    features.pixels[i] |= r.pixels[i];
            }
        ASSERT_FALSE(features.pixels.empty());
        std::vector<Raster> hair;
        std::vector<std::string> hairNames;
        for (const Row* row : t.List(LayerNumber("F.Hair"), sex)) {
            hair.push_back(Draw(*row, ""));
            hairNames.push_back(row->at("_Name"));
        }
        for (const Row* face : t.List(LayerNumber("Face"), sex)) {
            // The eye and brow area of this face: what of it lies on the face.
            const Raster head = Draw(*face, "");
            std::vector<std::size_t> area;
            for (int y = 0; y < head.height; ++y)
                for (int x = 0; x < head.width; ++x)
                    if (features.Covered(x, y) && head.Covered(x, y))
                        area.push_back(head.At(x, y));
            ASSERT_FALSE(area.empty()) << face->at("_Name");
            for (std::size_t h = 0; h < hair.size(); ++h) {
                std::size_t hidden = 0;
                for (std::size_t i : area)
                    hidden += (hair[h].pixels[i] >> 24) > 127 ? 1 : 0;
                const double visible = 1.0 - static_cast<double>(hidden) / static_cast<double>(area.size());
                EXPECT_GE(visible, 0.9) << hairNames[h] << " over " << face->at("_Name") << SexName(sex);
            }
        }
    }
}

TEST(FaceArtShapes, EveryPartAtItsPlaceLiesInsideTheDrawingArea) {
    // Neck, shoulders, clothes and long back hair rise from the bottom edge; everything else,
    // and those at the top and sides, stays inside, so a capture cuts nothing off.
    const std::set<std::string> fromBelow = {"Body", "Clothes", "B.Hair"};
    constexpr double Margin = 200;
    for (const auto& row : TheTables().faces) {
        const Raster r = Draw(row, "", 0.25, Margin);
        int x0 = r.width, y0 = r.height, x1 = -1, y1 = -1;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                if (r.Alpha(x, y) > 8) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        SCOPED_TRACE(row.at("_Name"));
        ASSERT_GE(x1, 0) << "draws nothing";
        const auto units = [&r](int px) { return px / r.scale - r.margin; };
        EXPECT_GE(units(x0), -1.0);
        EXPECT_GE(units(y0), -1.0);
        EXPECT_LE(units(x1 + 1), Area + 1);
        const std::string layer = TheTables().Layer(Int(row, "_FaceLayer"))->at("_LayerName");
        if (!fromBelow.count(layer)) {
            EXPECT_LE(units(y1 + 1), Area + 1);
        }
    }
}

// The roles every part of whose layers must take the role's colour: one skin and one hair
// colour per face only hold when no such part keeps a colour of its own.
TEST(FaceArtShapes, SkinAndHairBearingPartsAllTakeTheirRolesColour) {
    const auto roles = ReadTable("facecolorrole");
    const auto swatches = ReadTable("facecolor");
    const auto& t = TheTables();
    std::set<int> skinLayers;
    for (const auto& role : roles) {
        const std::string name = role.at("_Role");
        if (name != "skin" && name != "hair" && name != "brow" && name != "beard")
            continue;
        const std::string palette =
            role.count("_Follow") && !role.at("_Follow").empty() ? role.at("_Follow") : name;
        // Two swatches far apart, each as the style sheet the editor lays over the parts.
        std::vector<std::string> sheets;
        for (const auto& swatch : swatches)
            if (swatch.at("_Role") == palette) {
                std::string css;
                std::istringstream words(swatch.at("_Colors"));
                for (std::string w; words >> w;) {
                    const auto colon = w.rfind(':');
                    const std::string cls = w.substr(0, colon);
                    const bool stroke = cls.size() > 6 && (cls.ends_with("-shine") || cls.ends_with("-line"));
                    css += "." + cls + "{" + (stroke ? "stroke:" : "fill:") + w.substr(colon + 1) +
                           "!important}";
                }
                sheets.push_back(css);
            }
        ASSERT_GE(sheets.size(), 10u) << name;
        std::istringstream layers(role.at("_Layers"));
        for (int layer; layers >> layer;) {
            if (name == "skin")
                skinLayers.insert(layer);
            for (const auto& row : t.faces) {
                if (Int(row, "_FaceLayer") != layer)
                    continue;
                const Raster light = Draw(row, sheets.front(), 0.25);
                const Raster deep = Draw(row, sheets.back(), 0.25);
                EXPECT_GT(Difference(light, deep), 0.05) << row.at("_Name") << " keeps its own " << name;
            }
        }
    }
    EXPECT_EQ(skinLayers, (std::set<int>{LayerNumber("Face"), LayerNumber("Ear"), LayerNumber("Body")}));
    // Skin drawn on any other layer would keep its own tone beside the face's.
    for (const auto& row : t.faces) {
        if (skinLayers.count(Int(row, "_FaceLayer")))
            continue;
        const std::string svg = ReadFile(Picture(row.at("_Name")));
        EXPECT_TRUE(svg.find(" class=\"skin\"") == std::string::npos &&
                    svg.find(" class=\"skin ") == std::string::npos)
            << row.at("_Name") << " draws skin outside the skin layers";
    }
}

} // namespace
