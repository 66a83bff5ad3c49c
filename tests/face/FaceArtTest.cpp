// The committed face tables, part pictures and sound clips must agree with each other: every
// row names pictures that exist and parse, every picture sits where the editor places it at
// its row's offset, the default faces are complete, and every shape names its colour role.

#include "tests/face/FaceArtFiles.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

using namespace mivo::test::art;

// One pass over the face rows does all the checks. A set's insert reports false in .second when
// the value is already there, which is how a repeated name or id shows up.
TEST(FaceArt, EveryPartNamesItsOwnPictureAndThumbnailAndBothParse) {
    const auto& t = TheTables();
    ASSERT_FALSE(t.faces.empty());
    std::set<std::string> names;
    std::set<int> ids;
    for (const auto& row : t.faces) {
        const std::string name = row.at("_Name");
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "duplicate name";
        EXPECT_TRUE(ids.insert(Int(row, "_ID")).second) << "duplicate id";
        // The thumbnail's name is the part's name with an "s" appended, so a row named Nose_1
        // needs the pictures Nose_1 and Nose_1s.
        for (const std::string& item : {name, name + "s"}) {
            Svg svg;
            std::string error;
            // A missing file ends the test here, leaving later rows unexamined, while a picture
            // that fails to parse is recorded and the loop goes on.
            ASSERT_TRUE(fs::exists(Picture(item))) << item;
            EXPECT_TRUE(ParseSvg(Picture(item), svg, error)) << item << ": " << error;
            EXPECT_GT(svg.width, 0);
            EXPECT_GT(svg.height, 0);
        }
    }
    // This picture is asked for by its fixed name instead of through a row, so it needs a check of
    // its own.
    Svg empty;
    std::string error;
    EXPECT_TRUE(ParseSvg(Picture("缩略图_空"), empty, error)) << error;
}

TEST(FaceArt, LayersAreNumberedFromZeroWithoutGapsAndEveryPartHasItsLayer) {
    const auto& t = TheTables();
    std::set<int> numbers;
    for (const auto& r : t.layers)
        EXPECT_TRUE(numbers.insert(Int(r, "_Layer")).second) << "layer " << Int(r, "_Layer") << " twice";
    // Reading begin() or rbegin() of an empty set is undefined, so the test has to stop before the
    // next two lines if there are no layers.
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 0);
    // For distinct whole numbers that start at 0, the largest equals the count minus one only when
    // none is skipped: 0, 1, 2, 3 gives 3 and 4 - 1, while 0, 1, 3 gives 3 against 2.
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()) - 1);
    std::set<int> tabs;
    for (const auto& r : t.layers) {
        const int tab = Int(r, "_UILayer");
        // -1 means that the layer has no tab, so it may occur in several rows. Other tab numbers
        // may be used once.
        if (tab != -1) {
            EXPECT_TRUE(tabs.insert(tab).second) << "tab " << tab << " shows two layers";
        }
        EXPECT_FALSE(r.at("_Title").empty());
    }
    for (const auto& r : t.faces)
        EXPECT_TRUE(numbers.count(Int(r, "_FaceLayer"))) << r.at("_Name");
    // The bounded drags and the mirroring are tied to these layer numbers.
    for (int pair : {10, 11}) {
        // The rows are dereferenced right below, so a missing layer must end the test here.
        ASSERT_NE(t.Layer(pair), nullptr);
        EXPECT_EQ(Int(*t.Layer(pair), "_Plural"), 1) << pair;
        EXPECT_EQ(Int(*t.Layer(pair), "_LR"), 1) << pair;
    }
    for (int single : {7, 9}) {
        ASSERT_NE(t.Layer(single), nullptr);
        EXPECT_EQ(Int(*t.Layer(single), "_Plural"), 0) << single;
        EXPECT_EQ(Int(*t.Layer(single), "_UD"), 1) << single;
    }
}

TEST(FaceArt, EveryLayerOffersEachSexEnoughParts) {
    // The fewest parts a layer may offer to each sex, keyed by the layer's _LayerName cell.
    const std::map<std::string, std::size_t> least = {
        {"Face", 12},    {"Ear", 8},    {"Body", 6},     {"Eye", 20},    {"E.Brow", 16},
        {"Nose", 16},    {"Mouth", 20}, {"F.Hair", 24},  {"B.Hair", 16}, {"Beard", 12},
        {"Glasses", 14}, {"Hat", 20},   {"Clothes", 20}, {"Blush", 8},   {"Bg", 20}};
    const auto& t = TheTables();
    for (const auto& layer : t.layers) {
        const int n = Int(layer, "_Layer");
        // Without this stop, at() below would throw for a name the map lacks. Adding or renaming a
        // layer therefore means changing the map as well.
        ASSERT_TRUE(least.count(layer.at("_LayerName"))) << layer.at("_LayerName");
        for (int sex : {Female, Male}) {
            SCOPED_TRACE(layer.at("_LayerName") + (sex == Male ? " male" : " female"));
            EXPECT_GE(t.List(n, sex).size(), least.at(layer.at("_LayerName")));
        }
    }
}

// What the face table must say about one default part. The layer is not repeated here: the test
// reads it from the part's own row.
struct DefaultPart {
    int sex; // the sex the part is offered to: 0, 1 or 2 for both
    const char* name;
    int x, y;
};

// The eleven parts of each default face, with their offsets.
const DefaultPart DefaultParts[] = {
    {Male, "F.Hair_1", 0, -168},    {Male, "B.Hair_1", 0, 42},   {Both, "E.Brow_1", 32, -42},
    {Male, "Eye_1", 19, 8},         {Both, "Nose_1", -10, 36},   {Male, "Mouth_1", 0, 124},
    {Both, "Ear_1", -87, 81},       {Male, "Clothes_1", 0, 328}, {Both, "Bg_2", 0, 0},
    {Male, "Body_1", 0, 240},       {Male, "Face_1", 0, -35},    {Female, "F.Hair_51", 0, 14},
    {Female, "B.Hair_10", 0, 54},   {Female, "Eye_31", 15, 21},  {Female, "Mouth_31", 0, 122},
    {Female, "Clothes_25", 0, 321}, {Female, "Body_2", 0, 233},  {Female, "Face_2", 0, -35},
};

// Compares each listed part with its table row and collects, for each sex, the layers that are
// covered. The collected layers then decide which layers must be removable.
TEST(FaceArt, DefaultFacesAreCompleteFreeAndOnNonRemovableLayers) {
    const auto& t = TheTables();
    std::map<int, std::set<int>> filled; // sex -> layers a default face fills
    for (const auto& d : DefaultParts) {
        SCOPED_TRACE(d.name);
        const Row* part = t.Part(d.name);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Int(*part, "_Sex"), d.sex);
        EXPECT_EQ(Int(*part, "_X"), d.x);
        EXPECT_EQ(Int(*part, "_Y"), d.y);
        const int layer = Int(*part, "_FaceLayer");
        const Row* row = t.Layer(layer);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Int(*row, "_CanRemove"), 0);
        for (int sex : {Female, Male}) {
            // A part marked Both passes in either round, so Bg_2 fills its layer for the female
            // and for the male face.
            if (d.sex != Both && d.sex != sex)
                continue;
            // Two default parts in one layer would leave another layer short while the total of
            // parts still looked right.
            EXPECT_TRUE(filled[sex].insert(layer).second) << "two default parts in layer " << layer;
            const auto list = t.List(layer, sex);
            // The search compares row pointers, so List has to return the table's own rows.
            // Positions count from 0 and the limit is inclusive: an _UnlockNum of 5 leaves
            // positions 0 to 5 free. A part that the list lacks gets the list's size as its
            // position.
            const auto pos = std::find(list.begin(), list.end(), part) - list.begin();
            EXPECT_LE(pos, Int(*row, "_UnlockNum")) << "a default part must not be locked";
        }
    }
    // Seven parts are listed for the male face alone, seven for the female face alone and four for
    // both, so each face has 7 + 4 = 11.
    EXPECT_EQ(filled[Male].size(), 11u);
    EXPECT_EQ(filled[Female].size(), 11u);
    // Layers beyond the default faces start empty, so the user must be able to empty them.
    for (const auto& layer : t.layers) {
        const int n = Int(layer, "_Layer");
        // Looking at the male layers is enough. The loop above requires _CanRemove 0 for the
        // female default layers too, and here just the eleven male layers may have 0, so both
        // sexes must fill the same ones.
        EXPECT_EQ(Int(layer, "_CanRemove"), filled[Male].count(n) ? 0 : 1) << layer.at("_LayerName");
    }
}

TEST(FaceArt, AboutHalfOfEveryListIsFree) {
    const auto& t = TheTables();
    for (const auto& layer : t.layers) {
        const int n = Int(layer, "_Layer");
        // A removable layer shows one cell more than its parts, so the flag's 0 or 1 is used
        // directly as the number of extra cells.
        const int cells0 = Int(layer, "_CanRemove");
        for (int sex : {Female, Male}) {
            SCOPED_TRACE(layer.at("_LayerName") + (sex == Male ? " male" : " female"));
            const double cells = cells0 + static_cast<double>(t.List(n, sex).size());
            // _UnlockNum is the last free position counted from 0, hence the + 1. For example, a
            // removable layer with 19 parts has 20 cells, and an _UnlockNum of 9 frees 10 of them,
            // a share of 0.5.
            const double free = Int(layer, "_UnlockNum") + 1;
            EXPECT_GE(free / cells, 0.4);
            EXPECT_LE(free / cells, 0.6);
        }
    }
}

// The editor centres a single part's picture on the area's centre moved by the offset; a pair's
// picture has its right edge's middle there and is mirrored; the background fills the area.
// Each picture's viewBox is drawn in area coordinates, so it must be exactly that window.
TEST(FaceArt, EveryPictureIsTheWindowWhereTheEditorPlacesItAtItsOffset) {
    const auto& t = TheTables();
    // Half the side of the 600 by 600 area, which makes it both coordinates of the area's centre.
    constexpr double Half = 300;
    for (const auto& row : t.faces) {
        const std::string name = row.at("_Name");
        SCOPED_TRACE(name);
        Svg svg;
        std::string error;
        ASSERT_TRUE(ParseSvg(Picture(name), svg, error)) << error;
        // Equal sizes mean that one viewBox unit is one picture unit, so the width and height can
        // be used below as distances in the area.
        EXPECT_DOUBLE_EQ(svg.viewBox[2], svg.width);
        EXPECT_DOUBLE_EQ(svg.viewBox[3], svg.height);
        const int layer = Int(row, "_FaceLayer");
        const double x = Int(row, "_X"), y = Int(row, "_Y");
        double wantX = 0, wantY = 0;
        // Layer 0 is the background. Its window must start at 0, 0, and the row's offset has no
        // part in that.
        if (layer == 0) {
            EXPECT_DOUBLE_EQ(svg.width, 2 * Half);
            EXPECT_DOUBLE_EQ(svg.height, 2 * Half);
        } else if (Int(*t.Layer(layer), "_Plural") == 1) {
            wantX = Half + x - 1.5 * svg.width;
            wantY = Half + y - svg.height;
        } else {
            // The window's corner lies half the picture's size before its centre. A 100 by 80
            // picture at offset -10, 36 has to start at 300 - 10 - 50 = 240 and 300 + 36 - 40 =
            // 296.
            wantX = Half + x - svg.width / 2;
            wantY = Half + y - svg.height / 2;
        }
        EXPECT_NEAR(svg.viewBox[0], wantX, 0.05);
        EXPECT_NEAR(svg.viewBox[1], wantY, 0.05);
    }
}

// A shape passes when at least one of its class names is in this set, and further names beside it
// are allowed. A role that is new in the pictures must be added here, or shapes carrying it alone
// will fail.
const std::set<std::string> ColourRoles = {
    "skin",       "skin-shade", "hair",        "hair-shade",   "hair-shine", "iris",
    "pupil",      "sclera",     "shine",       "lips",         "mouth",      "tongue",
    "teeth",      "cloth",      "cloth-shade", "cloth-accent", "cloth-line", "blush",
    "blush-line", "metal",      "lens",        "bg",           "bg-shade",   "bg-accent",
    "accent",     "line",       "tile",        "ghost",        "metal-line"};

// Every drawn shape carries a colour-role class, and the file's style sheet colours each role
// it uses, so that a colour choice can restyle a part by rewriting its style sheet.
void ExpectShapesMarkRoles(const fs::path& path) {
    const std::string svg = ReadFile(path);
    // Only the text before the first closing style tag counts as the style sheet, so a role's name
    // further down in the shapes cannot pass for a colour rule.
    const std::string style = svg.substr(0, svg.find("</style>"));
    std::set<std::string> used;
    // This is a plain text scan that stops at each "<", not an XML parse.
    for (size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        // The tag name ends at a space, slash or bracket. In a closing tag the slash comes first,
        // so its name is empty and the filter below skips it.
        const size_t end = svg.find_first_of(" />", at + 1);
        const std::string tag = svg.substr(at + 1, end - at - 1);
        if (tag != "path" && tag != "circle" && tag != "ellipse" && tag != "rect" && tag != "polygon" &&
            tag != "polyline" && tag != "line")
            continue;
        const size_t close = svg.find('>', at);
        const std::string element = svg.substr(at, close - at);
        // The leading space keeps an attribute whose name merely ends in "class" from matching.
        const size_t cls = element.find(" class=\"");
        // A failed ASSERT returns from this helper alone. The calling test goes on with its next
        // picture.
        ASSERT_NE(cls, std::string::npos) << path.filename() << ": " << element;
        // 8 is the length of the searched text: the space, the five letters of class, the equals
        // sign and the quote.
        const size_t from = cls + 8;
        // The stream splits the attribute at white space, giving one class name per read.
        std::istringstream names(element.substr(from, element.find('"', from) - from));
        bool hasRole = false;
        for (std::string n; names >> n;) {
            if (ColourRoles.count(n)) {
                hasRole = true;
                used.insert(n);
            }
        }
        EXPECT_TRUE(hasRole) << path.filename() << ": " << element;
    }
    EXPECT_FALSE(used.empty()) << path.filename();
    // The search is for the literal text, such as ".skin{", so the rule must have no space before
    // the brace, and ".skin-shade{" does not count for skin.
    for (const auto& role : used)
        EXPECT_NE(style.find("." + role + "{"), std::string::npos)
            << path.filename() << " does not colour " << role;
}

// Thumbnails are held to the same rule as the full pictures, since both are separate files with
// style sheets of their own.
TEST(FaceArt, EveryShapeOfEveryPartMarksItsColourRole) {
    for (const auto& row : TheTables().faces) {
        ExpectShapesMarkRoles(Picture(row.at("_Name")));
        ExpectShapesMarkRoles(Picture(row.at("_Name") + "s"));
    }
    ExpectShapesMarkRoles(Picture("缩略图_空"));
}

TEST(FaceArt, EverySoundRowNamesASmallOggClip) {
    const auto rows = ReadTable("sound");
    std::set<std::string> names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at("Name"));
        names.insert(row.at("Name"));
        // The URL cell holds a path below the asset folder without its extension.
        const fs::path clip = Assets() / (row.at("URL") + ".ogg");
        ASSERT_TRUE(fs::exists(clip)) << clip;
        const std::string data = ReadFile(clip);
        // An Ogg stream starts with these four bytes, so a file of another format that was merely
        // renamed is caught.
        EXPECT_EQ(data.substr(0, 4), "OggS");
        EXPECT_LT(data.size(), 20u * 1024);
    }
    // The loop above checks just the rows that exist. This one makes sure that these clips have a
    // row at all.
    for (const char* clip :
         {"通用点击（界面）", "通用-开始", "保存成功", "获得素材", "通用-金币", "通用-礼包奖励1", "成就"})
        EXPECT_TRUE(names.count(clip)) << clip;
}

} // namespace
