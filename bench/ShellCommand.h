#pragma once

// What a shell command prints, for the benchmarks that drive outside tools (a peer, a load
// generator).

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace mivo::bench {

/// The standard output of `command` run by the shell; nullopt when it could not run or did not
/// exit with 0.
inline std::optional<std::string> ShellOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    if (!pipe)
        return std::nullopt;
    std::string text;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()) != nullptr)
        text += chunk.data();
    if (pclose(pipe.release()) != 0)
        return std::nullopt;
    return text;
}

} // namespace mivo::bench
