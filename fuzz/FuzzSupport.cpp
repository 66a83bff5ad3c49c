/*
 * Gives the harnesses their process-wide set-up through function-local statics, so the log is
 * silenced and the scratch folder made on first use, and later calls in the same process reuse
 * both. The folder goes when static destructors run at normal exit; an abort skips them and leaves
 * it behind.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace mivo::fuzz {

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivo-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so path_ is taken from pattern only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

void QuietLog() {
    static const bool quiet = [] {
        eng::LogStream::SetQuiet(true);
        return true;
    }();
    (void)quiet;
}

const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.Path();
}

void EmptyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
}

} // namespace mivo::fuzz
