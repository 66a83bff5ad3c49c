#include "face/FaceStyle.h"

#include "face/FaceColorManager.h"
#include "toolkit/Packages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sstream>

namespace mivo {

namespace {

constexpr const char* Package = "Game";
// How far a worked-out shade moves towards black, and a shine or accent towards white.
constexpr double ShadeFactor = 0.82;
constexpr double ShineMix = 0.4;
constexpr double AccentMix = 0.75;

using Rgb = std::array<int, 3>;

// Expects "#rrggbb": the digit pairs start at 1, 3 and 5, so "#4a8fd8" gives 74, 143, 216. Text
// that is too short makes substr or std::stoi throw; RoleStyle normalises the colour before it
// gets here.
Rgb ToRgb(std::string_view color) {
    Rgb rgb{};
    for (std::size_t i = 0; i < 3; ++i)
        rgb[i] = std::stoi(std::string(color.substr(1 + 2 * i, 2)), nullptr, 16);
    return rgb;
}

std::string ToHex(const Rgb& rgb) {
    return fmt::format("#{:02x}{:02x}{:02x}", rgb[0], rgb[1], rgb[2]);
}

// Scales the channels separately and rounds: "#4a8fd8" becomes 61, 117, 177, that is "#3d75b1".
std::string Darker(std::string_view color) {
    Rgb rgb = ToRgb(color);
    for (int& c : rgb)
        c = static_cast<int>(std::lround(c * ShadeFactor));
    return ToHex(rgb);
}

// Moves each channel the share t of its way to 255. With t between 0 and 1 the result stays in
// range without clamping: "#4a8fd8" at 0.4 gives "#92bce8".
std::string TowardsWhite(std::string_view color, double t) {
    Rgb rgb = ToRgb(color);
    for (int& c : rgb)
        c = static_cast<int>(std::lround(c + (255 - c) * t));
    return ToHex(rgb);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Outlines and shine strokes are strokes; every other class is a fill.
bool IsStroke(std::string_view cls) {
    return cls == "line" || EndsWith(cls, "-line") || EndsWith(cls, "-shine");
}

// The colour of a class of the role for a main colour no swatch has.
std::string Derived(std::string_view cls, std::string_view main, std::string_view mainClass) {
    if (cls == mainClass)
        return std::string(main);
    if (EndsWith(cls, "-shade"))
        return Darker(main);
    if (EndsWith(cls, "-accent"))
        return TowardsWhite(main, AccentMix);
    return TowardsWhite(main, ShineMix);
}

// Compares text exactly, so the colour must already be normalised. The first match in table order
// wins; null sends RoleStyle to the derived shades.
const FaceColor* SwatchOf(const FaceColorRole& role, std::string_view color) {
    for (const FaceColor* swatch : Swatches(role))
        if (SwatchColor(*swatch, role) == color)
            return swatch;
    return nullptr;
}

// A file that cannot be opened gives empty text, in which StyleColor then finds no rule.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The style sheet of a part's own picture; empty when the picture is missing. Pictures do not
// change while the app runs; each is read once. Random faces are made on many threads at once
// (the command line's batches, the face service), so the sheets read so far are shared under a
// lock; a sheet once stored is never moved or removed, so the reference stays good unlocked.
const std::string& PartStyleSheet(std::string_view partName) {
    static std::shared_mutex mutex;
    static std::map<std::string, std::string, std::less<>> known;
    {
        const std::shared_lock reading(mutex);
        if (const auto found = known.find(partName); found != known.end())
            return found->second;
    }
    const std::lock_guard writing(mutex);
    if (const auto found = known.find(partName); found != known.end())
        return found->second;
    std::string sheet;
    if (tk::Package* package = tk::Packages::Add(std::string("UI/") + Package))
        if (const auto file = package->ImageFile(partName)) {
            const std::string svg = ReadText(*file);
            sheet = svg.substr(0, svg.find("</style>"));
        }
    return known.emplace(std::string(partName), std::move(sheet)).first->second;
}

// The value of a property in the rule of a class: "0.35" for "fill-opacity" in
// ".lens{fill:#cfe8fb;fill-opacity:0.35}". The property's name must start the declaration, so
// "fill" never matches "fill-opacity".
std::optional<std::string_view> StyleValue(std::string_view style, std::string_view cls,
                                           std::string_view property) {
    const std::string rule = "." + std::string(cls) + "{";
    const std::size_t at = style.find(rule);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = std::min(style.find('}', at), style.size());
    const std::string_view body = style.substr(at + rule.size(), close - at - rule.size());
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t end = std::min(body.find(';', start), body.size());
        const std::string_view declaration = body.substr(start, end - start);
        if (declaration.size() > property.size() && declaration.substr(0, property.size()) == property &&
            declaration[property.size()] == ':')
            return declaration.substr(property.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

const FaceColorRole* ColorRoleOfLayer(int layer) {
    return FaceColorRoleManager::GetSingleDataForLayer(layer);
}

const FaceColorRole& PaletteRole(const FaceColorRole& role) {
    if (role.Follow_.empty())
        return role;
    // Follows one step only. A name the table does not have falls back to the role itself, so the
    // result always refers to a role.
    const FaceColorRole* followed = FaceColorRoleManager::GetSingleDataName(role.Follow_);
    return followed != nullptr ? *followed : role;
}

std::vector<const FaceColor*> Swatches(const FaceColorRole& role) {
    return FaceColorManager::GetDatasForRole(PaletteRole(role).Role_);
}

std::string SwatchColor(const FaceColor& swatch, const FaceColorRole& role) {
    return swatch.ColorOf(role.MainClass());
}

std::optional<std::string> ShownColor(const FaceColors& colors, const FaceColorRole& role) {
    if (std::optional<std::string> own = colors.Get(role.Role_))
        return own;
    if (!role.Follow_.empty())
        return colors.Get(role.Follow_);
    return std::nullopt;
}

std::string RoleStyle(const FaceColorRole& role, std::string_view color) {
    const std::optional<std::string> main = FaceColors::Normalise(color);
    if (!main)
        return {};
    const FaceColor* swatch = SwatchOf(role, *main);
    const std::string mainClass = role.MainClass();
    std::string css;
    for (const std::string& cls : role.ClassList()) {
        std::string value = swatch != nullptr ? swatch->ColorOf(cls) : std::string();
        // A swatch without a colour for this class is filled up with a shade derived from the main
        // colour.
        if (value.empty())
            value = Derived(cls, *main, mainClass);
        // The parts' own style sheets colour these classes too; only important rules win.
        css += fmt::format(".{}{{{}:{} !important}}", cls, IsStroke(cls) ? "stroke" : "fill", value);
    }
    return css;
}

std::string LayerStyle(const FaceColors& colors, int layer) {
    const FaceColorRole* role = ColorRoleOfLayer(layer);
    if (role == nullptr)
        return {};
    const std::optional<std::string> color = ShownColor(colors, *role);
    return color ? RoleStyle(*role, *color) : std::string();
}

std::optional<std::string> PartColor(std::string_view partName, const FaceColorRole& role) {
    const std::string& sheet = PartStyleSheet(partName);
    for (const std::string_view property : {std::string_view("fill"), std::string_view("stroke")})
        if (const auto value = StyleValue(sheet, role.MainClass(), property))
            return FaceColors::Normalise(value->substr(0, 7));
    return std::nullopt;
}

std::optional<std::string> PartStyleValue(std::string_view partName, std::string_view cls,
                                          std::string_view property) {
    const auto value = StyleValue(PartStyleSheet(partName), cls, property);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

} // namespace mivo
