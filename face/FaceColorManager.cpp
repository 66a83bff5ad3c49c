#include "face/FaceColorManager.h"

#include <cstdint>
#include <sstream>

namespace mivo {

namespace {

template <class Manager> const auto& Rows() {
    using Row = typename std::remove_reference_t<decltype(*Manager::instance().GetData_())>::value_type;
    static const std::vector<Row> none;
    const auto* rows = Manager::instance().GetData_();
    return rows ? *rows : none;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        words.push_back(std::move(word));
    return words;
}

} // namespace

std::string FaceColor::ColorOf(std::string_view cls) const {
    for (const std::string& word : Words(Colors_)) {
        const std::size_t colon = word.rfind(':');
        if (colon != std::string::npos && std::string_view(word).substr(0, colon) == cls)
            return word.substr(colon + 1);
    }
    return {};
}

std::vector<std::string> FaceColorRole::ClassList() const {
    return Words(Classes_);
}

std::string FaceColorRole::MainClass() const {
    std::vector<std::string> classes = ClassList();
    return classes.empty() ? std::string() : classes.front();
}

bool FaceColorRole::HasLayer(int layer) const {
    for (const std::string& word : Words(Layers_)) {
        std::int32_t number = 0;
        if (table::ParseCell(word, number) && number == layer)
            return true;
    }
    return false;
}

FaceColorManager& FaceColorManager::instance() {
    static FaceColorManager mInstance;
    return mInstance;
}

const std::vector<FaceColor>& FaceColorManager::GetDatas() {
    return Rows<FaceColorManager>();
}

std::vector<const FaceColor*> FaceColorManager::GetDatasForRole(std::string_view role) {
    std::vector<const FaceColor*> swatches;
    for (const FaceColor& row : GetDatas())
        if (row.Role_ == role)
            swatches.push_back(&row);
    return swatches;
}

FaceColorRoleManager& FaceColorRoleManager::instance() {
    static FaceColorRoleManager mInstance;
    return mInstance;
}

const std::vector<FaceColorRole>& FaceColorRoleManager::GetDatas() {
    return Rows<FaceColorRoleManager>();
}

const FaceColorRole* FaceColorRoleManager::GetSingleDataName(std::string_view role) {
    for (const FaceColorRole& row : GetDatas())
        if (row.Role_ == role)
            return &row;
    return nullptr;
}

const FaceColorRole* FaceColorRoleManager::GetSingleDataForLayer(int layer) {
    for (const FaceColorRole& row : GetDatas())
        if (row.HasLayer(layer))
            return &row;
    return nullptr;
}

} // namespace mivo
