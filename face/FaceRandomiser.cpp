#include "face/FaceRandomiser.h"

#include "face/FaceColorManager.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/SeededRandom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace mivo {

namespace {

// How often, in percent, a face has a part on a layer that may be empty, by sex.
struct Presence {
    std::string_view layer;
    int male;
    int female;
};

constexpr Presence OptionalLayers[] = {
    {"Blush", 20, 50},
    {"Beard", 40, 0},
    {"Glasses", 25, 25},
    {"Hat", 30, 35},
};
// A layer that may be empty and is not in the table above.
constexpr int OtherOptionalPercent = 30;

// How often, in percent, a role's colour is a natural one; roles not listed take any swatch.
struct NaturalShare {
    std::string_view role;
    int percent;
    bool (*natural)(std::string_view color);
};

constexpr NaturalShare NaturalShares[] = {
    {"hair", 88, &IsNaturalHairColor},
};

// Lenses at least this opaque hide the eyes behind them.
constexpr double OpaqueLens = 0.5;
// Below this difference between the strongest and the weakest channel a colour reads as grey.
constexpr int GreyChroma = 26;

int PresencePercent(std::string_view layer, int sex) {
    for (const Presence& p : OptionalLayers)
        if (p.layer == layer)
            return sex == 1 ? p.male : p.female;
    return OtherOptionalPercent;
}

int ChooseSex(std::uint64_t seed, int sex) {
    if (sex == AnySex)
        return static_cast<int>(SeededRandom(seed, "sex").Below(2));
    return sex == 1 ? 1 : 0;
}

// Every layer number of the table "facelayer", in drawing order.
std::vector<int> LayerNumbers() {
    std::vector<int> numbers;
    for (const FaceLayer& row : FaceLayerManager::GetDatas())
        numbers.push_back(row.Layer_);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::optional<SubInfo> ChoosePart(std::uint64_t seed, const FaceLayer& layer, int sex,
                                  const PartAccess& access) {
    SeededRandom random(seed, "part:" + layer.LayerName_);
    if (layer.CanRemove_ == 1 && !random.Chance(PresencePercent(layer.LayerName_, sex)))
        return std::nullopt;
    const int offset = layer.CanRemove_ == 1 ? 1 : 0;
    const std::vector<const Face*> list = FaceManager::GetLayerList(layer.Layer_, sex);
    std::vector<const Face*> choices;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (access.Allows(layer, static_cast<int>(i) + offset, list[i]->Name_) && !CoversEyes(list[i]->Name_))
            choices.push_back(list[i]);
    // A layer that cannot be empty keeps the first part of its list, which is always free.
    if (choices.empty() && offset == 0 && !list.empty())
        choices.push_back(list.front());
    if (choices.empty())
        return std::nullopt;
    const Face& face = *choices[random.Below(choices.size())];
    return SubInfo(face.Name_, static_cast<float>(face.X_), static_cast<float>(face.Y_), 1.0f);
}

bool HasLayerOf(const SaveInfo& face, const FaceColorRole& role) {
    return std::any_of(face.Info_.begin(), face.Info_.end(), [&role](const SubInfo& sub) {
        const Face* part = FaceManager::GetSingleDataName(sub.Names_);
        return part != nullptr && role.HasLayer(part->FaceLayer_);
    });
}

// The swatches a role's colour is drawn from this time: mostly the natural ones of a role that
// has them, otherwise the rest.
std::vector<const FaceColor*> SwatchPool(SeededRandom& random, const FaceColorRole& role) {
    std::vector<const FaceColor*> swatches = Swatches(role);
    const auto share = std::find_if(std::begin(NaturalShares), std::end(NaturalShares),
                                    [&role](const NaturalShare& s) { return s.role == role.Role_; });
    if (share == std::end(NaturalShares))
        return swatches;
    const bool natural = random.Chance(share->percent);
    std::vector<const FaceColor*> pool;
    for (const FaceColor* swatch : swatches)
        if (share->natural(SwatchColor(*swatch, role)) == natural)
            pool.push_back(swatch);
    return pool.empty() ? swatches : pool;
}

void ChooseColors(std::uint64_t seed, SaveInfo& face) {
    for (const FaceColorRole& role : FaceColorRoleManager::GetDatas()) {
        // A role that follows another (brows and beard the hair) keeps following it.
        if (!role.Follow_.empty() || !HasLayerOf(face, role))
            continue;
        SeededRandom random(seed, "color:" + role.Role_);
        const std::vector<const FaceColor*> pool = SwatchPool(random, role);
        if (!pool.empty())
            face.Colors_.Set(role.Role_, SwatchColor(*pool[random.Below(pool.size())], role));
    }
}

} // namespace

PartAccess PartAccess::FreeOnly() {
    return {};
}

PartAccess PartAccess::FreeAnd(const std::map<std::string, int, std::less<>>& unlocked) {
    PartAccess access;
    for (const auto& entry : unlocked)
        access.unlocked_.insert(entry.first);
    return access;
}

PartAccess PartAccess::Every() {
    PartAccess access;
    access.every_ = true;
    return access;
}

bool PartAccess::Allows(const FaceLayer& layer, int position, std::string_view name) const {
    return every_ || layer.IsFree(position) || unlocked_.contains(name);
}

bool CoversEyes(std::string_view partName) {
    const std::optional<std::string> opacity = PartStyleValue(partName, "lens", "fill-opacity");
    if (!opacity)
        return PartStyleValue(partName, "lens", "fill").has_value(); // a lens without opacity is solid
    double value = 1;
    const auto [end, error] = std::from_chars(opacity->data(), opacity->data() + opacity->size(), value);
    return error != std::errc() || value >= OpaqueLens;
}

bool IsNaturalHairColor(std::string_view color) {
    const std::optional<std::string> normal = FaceColors::Normalise(color);
    if (!normal)
        return false;
    std::array<int, 3> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const char* digits = normal->data() + 1 + 2 * i;
        std::from_chars(digits, digits + 2, rgb[i], 16);
    }
    const auto [r, g, b] = rgb;
    if (std::max({r, g, b}) - std::min({r, g, b}) < GreyChroma)
        return true;
    // Hue from red (0 degrees) to 50 degrees: red strongest, blue weakest, and
    // 60 * (g - b) / (r - b) <= 50 in whole numbers.
    return r >= g && g >= b && 6 * (g - b) <= 5 * (r - b);
}

SaveInfo Randomise(std::uint64_t seed, int sex, const PartAccess& access) {
    SaveInfo face;
    face.Sex_ = ChooseSex(seed, sex);
    for (const int number : LayerNumbers())
        if (const FaceLayer* layer = FaceLayerManager::GetSingleDataForLayer(number))
            if (std::optional<SubInfo> part = ChoosePart(seed, *layer, face.Sex_, access))
                face.Info_.push_back(std::move(*part));
    ChooseColors(seed, face);
    return face;
}

} // namespace mivo
