#pragma once

#include "engine/Connection.h"
#include "engine/Log.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TempDataDir.h"
#include "tests/support/TouchSimulator.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivo::test {

/// Collects the error and warning messages written while it exists.
class LogCapture {
public:
    LogCapture() {
        handle_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                if (kind == eng::LogKind::Error)
                    errors.emplace_back(message);
                else if (kind == eng::LogKind::Warning)
                    warnings.emplace_back(message);
            });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// True when some error contains every one of the parts.
    bool HasError(std::initializer_list<std::string_view> parts) const { return Matches(errors, parts); }
    bool HasWarning(std::initializer_list<std::string_view> parts) const { return Matches(warnings, parts); }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    static bool Matches(const std::vector<std::string>& messages,
                        std::initializer_list<std::string_view> parts) {
        for (const auto& m : messages) {
            bool all = true;
            for (auto part : parts)
                all = all && m.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }
    eng::Connection handle_;
};

/// A stage of the design size, stub pictures, no packages, a temporary folder for package
/// fixtures, and the log collected.
class ToolkitTest : public ::testing::Test {
public:
    ~ToolkitTest() override { tk::Packages::Clear(); }

protected:
    ToolkitTest() {
        eng::LogStream::SetQuiet(true);
        tk::Packages::Clear();
    }

    /// Writes a package folder with package.json and empty-ish picture files; returns its path.
    std::filesystem::path WritePackage(const std::string& name, std::string_view json,
                                       std::initializer_list<std::string_view> svgFiles = {}) {
        const auto folder = dir.Root() / "UI" / name;
        std::filesystem::create_directories(folder);
        if (!json.empty())
            std::ofstream(folder / "package.json") << json;
        for (auto file : svgFiles)
            std::ofstream(folder / std::string(file))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"></svg>)";
        return folder;
    }

    /// Adds a listener that stays for the rest of the test.
    void Listen(tk::EventSlot& slot, tk::EventHandler handler) {
        listeners.push_back(slot.Add(std::move(handler)));
    }

    /// Runs frames of 16 ms: input, then update.
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            stage.ProcessInput();
            stage.Update(0.016);
        }
    }

    TempDataDir dir;
    StubPictures pictures;
    LogCapture log;
    tk::Stage stage;
    TouchSimulator touch{stage};
    std::vector<eng::Connection> listeners;
};

} // namespace mivo::test
