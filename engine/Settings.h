#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Deployment settings: the values left to the deployment (ad unit ids, app keys, hosts, the
/// privacy page, the support address, the store page...), read from "settings.json" in the
/// assets folder or from --settings FILE. Keys are dotted paths ("ads.demo.fillRate") into the
/// file's nested objects. The first read loads the default file when nothing was loaded yet.
class Settings {
public:
    /// Loads settings from a JSON file and lays its values over the current ones (the shipped
    /// settings.json first, when nothing was loaded yet); objects are merged member by member, so
    /// a file may hold only the values it changes. A missing or malformed file is logged and
    /// leaves the settings as they were.
    static bool Load(const std::filesystem::path& file);
    /// The same for the text of a settings file; `origin` names it in messages.
    static bool LoadText(std::string_view text, std::string_view origin);
    /// Loads "settings.json" from the assets folder.
    static bool LoadDefault();
    /// Replaces one value (tests and command-line overrides).
    static void Set(std::string_view key, const nlohmann::json& value);
    /// True when the key holds a value.
    static bool Has(std::string_view key);
    /// Typed reads; a missing key gives the fallback, a value of another type is logged once and
    /// gives the fallback too.
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static double GetDouble(std::string_view key, double fallback = 0);
    static bool GetBool(std::string_view key, bool fallback = false);
    /// A list of strings (ad unit ids), written as a JSON array or as one comma-separated text
    /// (items trimmed); a missing key or an empty text gives an empty list.
    static std::vector<std::string> GetStringList(std::string_view key);
    /// Clears every value (tests); nothing is loaded again until Load or LoadDefault.
    static void Clear();
    /// Back to a fresh start: no values, and the next use loads settings.json first.
    static void Reset();
};

} // namespace eng
