#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// What every harness needs. A harness defines LLVMFuzzerTestOneInput; libFuzzer calls it with
// each input it tries, the replayer of the test build with each file of the harness's corpus.
// Both run many inputs in one process, so a harness leaves no state behind between inputs.
namespace mivo::fuzz {

/// The input as text (any bytes, not necessarily UTF-8).
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// The input as bytes.
inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

/// Silences the app's log on standard error, once per process: bad input is what a harness
/// feeds, and the complaints about it would bury libFuzzer's own report. Messages are still
/// formatted and passed to listeners, so that code runs too.
void QuietLog();

/// A folder of this process's own under the temporary folder, for harnesses that read files;
/// removed when the process ends.
const std::filesystem::path& Scratch();

/// Empties `folder` (and makes sure it exists).
void EmptyFolder(const std::filesystem::path& folder);

} // namespace mivo::fuzz
