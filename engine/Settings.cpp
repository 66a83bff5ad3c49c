#include "engine/Settings.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

namespace eng {

namespace {

struct SettingsState {
    nlohmann::json values = nlohmann::json::object();
    // True once a default load was tried or Clear ran, even if no file was found; it doesn't
    // promise that there are values.
    bool loaded = false;
    // The transparent comparator lets ReportType look up a string_view without building a string.
    std::set<std::string, std::less<>> reportedKeys;
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

SettingsState& Loaded() {
    SettingsState& state = State();
    if (!state.loaded)
        Settings::LoadDefault();
    return state;
}

// Cuts the key at its dots: "ads.demo.fillRate" has dots at 3 and 8, so parts start at 0, 4 and 9.
// Empty parts are kept: "a..b" gives "a", "", "b", and an empty key gives one empty part.
std::vector<std::string> Split(std::string_view key) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        parts.emplace_back(
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts;
}

// Walks down one object per key part. The pointer leads into the shared tree, so use it before
// anything changes the tree. Arrays can't be entered, and the result may be a JSON null, which
// callers check for themselves.
const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json* node = &Loaded().values;
    for (const std::string& part : Split(key)) {
        if (!node->is_object())
            return nullptr;
        auto it = node->find(part);
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    return node;
}

void ReportType(std::string_view key, std::string_view wanted) {
    SettingsState& state = State();
    if (state.reportedKeys.contains(key))
        return;
    state.reportedKeys.emplace(key);
    LogWarning(fmt::format("setting \"{}\" is not {}; its default is used", key, wanted));
}

} // namespace

bool Settings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The shipped values are there even when an override file is missing.
        if (!State().loaded)
            LoadDefault();
        LogError(fmt::format("cannot read the settings file {}", file.string()));
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return LoadText(text, file.string());
}

bool Settings::LoadText(std::string_view text, std::string_view origin) {
    SettingsState& state = State();
    // An override file is laid over the shipped values, which therefore come first.
    if (!state.loaded)
        LoadDefault();
    if (!JsonDepthWithin(text)) {
        LogError(fmt::format("the settings file {} nests deeper than {} levels; it is ignored", origin,
                             MaxJsonDepth));
        return false;
    }
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, true);
    if (parsed.is_discarded() || !parsed.is_object()) {
        LogError(fmt::format("the settings file {} is not a JSON object; it is ignored", origin));
        return false;
    }
    // merge_patch lays objects over objects member by member; a null value removes a key.
    state.values.merge_patch(parsed);
    state.loaded = true;
    state.reportedKeys.clear();
    return true;
}

bool Settings::LoadDefault() {
    SettingsState& state = State();
    // Must come before Load, which calls LoadDefault while this is false; the two would otherwise
    // call each other without end. It also means a missing file is not looked for again on every
    // read.
    state.loaded = true;
    const auto file = Resources::Resolve("settings.json");
    if (!file) {
        LogError(fmt::format("no settings.json in {}", Resources::Root().string()));
        return false;
    }
    return Load(*file);
}

// Creates the path as it goes. A plain value in the way is replaced by an object: setting "a.b"
// while "a" is 5 drops the 5. Unlike in Load, a null is stored rather than removing the key,
// though reads treat it as absent.
void Settings::Set(std::string_view key, const nlohmann::json& value) {
    nlohmann::json* node = &Loaded().values;
    for (const std::string& part : Split(key)) {
        if (!node->is_object())
            *node = nlohmann::json::object();
        // Indexing adds a missing member as null, which the next round turns into an object.
        node = &(*node)[part];
    }
    *node = value;
    State().reportedKeys.clear();
}

bool Settings::Has(std::string_view key) {
    const nlohmann::json* v = Find(key);
    return v && !v->is_null();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null())
        return std::string(fallback);
    if (!v->is_string()) {
        ReportType(key, "a text");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

int Settings::GetInt(std::string_view key, int fallback) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null())
        return fallback;
    if (v->is_number()) {
        const double d = v->get<double>();
        // 3.0 passes as 3, while 3.5 and 3000000000 are reported. The range is tested before the
        // cast because converting an out-of-range double to int is undefined.
        if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    ReportType(key, "a whole number");
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null())
        return fallback;
    // Integers count as numbers too, so 2 reads as 2.0.
    if (!v->is_number()) {
        ReportType(key, "a number");
        return fallback;
    }
    return v->get<double>();
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_boolean()) {
        ReportType(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::vector<std::string> Settings::GetStringList(std::string_view key) {
    std::vector<std::string> list;
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null())
        return list;
    if (v->is_string()) {
        // A list may also be written as one text of comma-separated items.
        const std::string text = v->get<std::string>();
        // Without this check the loop below would return one empty item.
        if (text.empty())
            return list;
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = text.find(',', start);
            std::string item =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto first = item.find_first_not_of(" \t");
            const auto last = item.find_last_not_of(" \t");
            // Blank items stay in the list as empty strings: "a, b," gives "a", "b", "". They need
            // their own case because substr throws when it starts at npos.
            list.push_back(first == std::string::npos ? "" : item.substr(first, last - first + 1));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return list;
    }
    if (!v->is_array()) {
        ReportType(key, "a list of texts");
        return list;
    }
    for (const auto& item : *v) {
        if (!item.is_string()) {
            ReportType(key, "a list of texts");
            // One wrong element discards the items gathered so far, so callers never get a partial
            // list.
            return {};
        }
        list.push_back(item.get<std::string>());
    }
    return list;
}

void Settings::Clear() {
    SettingsState& state = State();
    state.values = nlohmann::json::object();
    // Counts as loaded, so neither a read nor a later Load brings the default file back
    // underneath.
    state.loaded = true;
    state.reportedKeys.clear();
}

void Settings::Reset() {
    SettingsState& state = State();
    state.values = nlohmann::json::object();
    state.loaded = false;
    state.reportedKeys.clear();
}

} // namespace eng
