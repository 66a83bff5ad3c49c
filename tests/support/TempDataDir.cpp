/*
 * Creates a uniquely named folder, redirects the application's paths into it and deletes the tree
 * at the end.
 */
#include "tests/support/TempDataDir.h"

#include "engine/Application.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace mivo::test {

TempDataDir::TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mivo-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's in this buffer.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder for the test");
    root_ = pattern;
    std::filesystem::create_directories(Data());
    eng::Application::SetDataPath(Data());
    eng::Application::SetAlbumPath(Album());
}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    // With an error_code, a failed removal cannot throw out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

} // namespace mivo::test
