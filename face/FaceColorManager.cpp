/*
 * Answers questions about colour roles and their swatches from two loaded tables. Cells that hold
 * lists are split by Words at each call, so nothing parsed is cached. The lookups scan in file
 * order through Rows, which stands in an empty list for a table that is not loaded, so they then
 * find nothing.
 */
#include "face/FaceColorManager.h"

#include <algorithm>
#include <cstdint>

namespace mivo {

namespace {

template <class Manager> const auto& Rows() {
    using Row = typename std::remove_reference_t<decltype(*Manager::instance().GetData_())>::value_type;
    // Static because the function returns a reference; each manager type gets its own empty list.
    static const std::vector<Row> none;
    const auto* rows = Manager::instance().GetData_();
    return rows ? *rows : none;
}

// The blank-separated words of a cell; views into it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        // The last word has no blank after it, so find gives npos and min cuts it to the text's
        // end: "ab c" yields [0,2) and [3,4). Only the space character separates words.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

} // namespace

std::string FaceColor::ColorOf(std::string_view cls) const {
    for (const std::string_view word : Words(Colors_)) {
        const std::size_t colon = word.rfind(':');
        // The whole class name must match: in "hair:#2b2327 hair-shade:#19131a", asking for
        // "hair-shade" passes over the first word and returns "#19131a".
        if (colon != std::string_view::npos && word.substr(0, colon) == cls)
            return std::string(word.substr(colon + 1));
    }
    return {};
}

std::vector<std::string> FaceColorRole::ClassList() const {
    std::vector<std::string> classes;
    for (const std::string_view word : Words(Classes_))
        classes.emplace_back(word);
    return classes;
}

std::string FaceColorRole::MainClass() const {
    const std::vector<std::string_view> classes = Words(Classes_);
    return classes.empty() ? std::string() : std::string(classes.front());
}

bool FaceColorRole::HasLayer(int layer) const {
    for (const std::string_view word : Words(Layers_)) {
        std::int32_t number = 0;
        // Words that do not parse as a number are skipped. Comparing numbers keeps layer 2 from
        // matching "12".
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

// The pointers refer to the table's own rows, so they hold only while those rows stay in place.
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

// When several roles list the same layer, the one earliest in the table wins.
const FaceColorRole* FaceColorRoleManager::GetSingleDataForLayer(int layer) {
    for (const FaceColorRole& row : GetDatas())
        if (row.HasLayer(layer))
            return &row;
    return nullptr;
}

} // namespace mivo
