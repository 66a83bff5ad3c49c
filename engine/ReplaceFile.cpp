#include "engine/ReplaceFile.h"

#include "engine/PartFile.h"

#include <cerrno>
#include <fstream>

namespace eng {

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::error_code& error) {
    const std::filesystem::path temp = PartFile::For(file);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::filesystem::rename(temp, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

} // namespace eng
