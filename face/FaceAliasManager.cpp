#include "face/FaceAliasManager.h"

#include "face/FaceColorManager.h"
#include "face/FaceManager.h"
#include "face/FaceStyle.h"
#include "face/SaveInfo.h"

#include <sstream>
#include <vector>

namespace mivo {

namespace {

const std::vector<FaceAlias>& Rows() {
    static const std::vector<FaceAlias> none;
    const std::vector<FaceAlias>* rows = FaceAliasManager::instance().GetData_();
    return rows ? *rows : none;
}

// The colour an alias gives a role, or empty.
std::string AliasColor(const FaceAlias& alias, std::string_view role) {
    std::istringstream words(alias.Colors_);
    for (std::string word; words >> word;) {
        const std::size_t colon = word.find(':');
        if (colon != std::string::npos && std::string_view(word).substr(0, colon) == role)
            return word.substr(colon + 1);
    }
    return {};
}

// One part of an old face: its name now, the alias it came through (or null) and its layer.
struct OldPart {
    std::string name;
    const FaceAlias* alias;
    int layer;
};

// The part on the highest layer whose parts take the role: it decides the role's colour.
const OldPart* Deciding(const std::vector<OldPart>& parts, const FaceColorRole& role) {
    const OldPart* top = nullptr;
    for (const OldPart& part : parts)
        if (role.HasLayer(part.layer) && (top == nullptr || part.layer > top->layer))
            top = &part;
    return top;
}

// The colour a role shows on the upgraded face: the colour given, else the deciding part's own.
std::optional<std::string> Shown(const std::vector<OldPart>& parts, const FaceColors& colors,
                                 const FaceColorRole& role) {
    if (std::optional<std::string> chosen = colors.Get(role.Role_))
        return chosen;
    const OldPart* top = Deciding(parts, role);
    return top != nullptr ? PartColor(top->name, role) : std::nullopt;
}

} // namespace

FaceAliasManager& FaceAliasManager::instance() {
    static FaceAliasManager mInstance;
    return mInstance;
}

const FaceAlias* FaceAliasManager::GetSingleDataOld(std::string_view old) {
    for (const FaceAlias& alias : Rows())
        if (alias.Old_ == old)
            return &alias;
    return nullptr;
}

void FaceAliasManager::Upgrade(SaveInfo& face) {
    std::vector<OldPart> parts;
    for (SubInfo& sub : face.Info_) {
        const FaceAlias* alias = GetSingleDataOld(sub.Names_);
        if (alias != nullptr)
            sub.Names_ = alias->Name_;
        const Face* row = FaceManager::GetSingleDataName(sub.Names_);
        parts.push_back({sub.Names_, alias, row != nullptr ? row->FaceLayer_ : -1});
    }
    for (const FaceColorRole& role : FaceColorRoleManager::GetDatas()) {
        const OldPart* top = Deciding(parts, role);
        if (top == nullptr || top->alias == nullptr)
            continue;
        const std::string color = AliasColor(*top->alias, role.Role_);
        if (!color.empty())
            face.Colors_.Set(role.Role_, color);
    }
    // Old brows and beards had colours of their own; one that matches the hair follows it again.
    for (const FaceColorRole& role : FaceColorRoleManager::GetDatas()) {
        const FaceColorRole* followed =
            role.Follow_.empty() ? nullptr : FaceColorRoleManager::GetSingleDataName(role.Follow_);
        if (followed != nullptr && face.Colors_.Get(role.Role_) &&
            face.Colors_.Get(role.Role_) == Shown(parts, face.Colors_, *followed))
            face.Colors_.Clear(role.Role_);
    }
}

void FaceAliasManager::Upgrade(std::map<std::string, int, std::less<>>& unlocks) {
    std::vector<std::string> now;
    for (const auto& [name, value] : unlocks)
        if (const FaceAlias* alias = GetSingleDataOld(name))
            now.push_back(alias->Name_);
    for (const std::string& name : now)
        unlocks.emplace(name, 1);
}

} // namespace mivo
