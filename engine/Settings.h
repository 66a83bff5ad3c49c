#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

/// Deployment settings: the values left to the deployment (ad unit ids, app keys, hosts, the
/// privacy page, the support address, the store page...), read from "settings.json" in the
/// assets folder or from --settings FILE. Keys are dotted paths ("ads.demo.fillRate").
class Settings {
public:
    /// Loads settings from a JSON file; a missing or malformed file is logged and leaves the
    /// settings as they were.
    static bool Load(const std::filesystem::path& file);
    /// Loads "settings.json" from the assets folder.
    static bool LoadDefault();
    /// Replaces one value (tests and command-line overrides).
    static void Set(std::string_view key, const nlohmann::json& value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static double GetDouble(std::string_view key, double fallback = 0);
    static bool GetBool(std::string_view key, bool fallback = false);
    /// Clears every value (tests).
    static void Clear();
};

} // namespace eng
