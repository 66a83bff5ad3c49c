#pragma once

#include <filesystem>

namespace mivo::test {

/// A fresh temporary folder for one test. On construction it creates
///   <tmp>/mivo-test-XXXXXX/data   and points eng::Application::DataPath() at it,
///   <tmp>/mivo-test-XXXXXX/album  and points eng::Application::AlbumPath() at it (not created),
/// so nothing a test does reaches the user's real data folder or album. The whole folder is
/// removed on destruction.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// The temporary folder that holds everything.
    const std::filesystem::path& Root() const { return root_; }
    /// The data folder (created).
    std::filesystem::path Data() const { return root_ / "data"; }
    /// The album folder (not created).
    std::filesystem::path Album() const { return root_ / "album"; }

private:
    std::filesystem::path root_;
};

} // namespace mivo::test
