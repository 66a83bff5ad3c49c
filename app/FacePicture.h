#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// The file format a face is drawn in.
enum class FaceFormat : std::uint8_t { Png, Svg };

/// Which sex the faces of a seed are: one of the two, or each face's own draw.
enum class SexChoice : std::uint8_t { Male, Female, Any };

/// The sides a drawn face may have, in pixels. Below 16 no part is recognisable; above 4096 one
/// picture costs 64 MB of raster.
inline constexpr int MinFaceSize = 16;
inline constexpr int MaxFaceSize = 4096;

/// How a face is drawn: its side in pixels, its format, and whether the background layer is
/// left out.
struct FacePicture {
    int size = 512;
    FaceFormat format = FaceFormat::Png;
    bool transparent = false;

    friend bool operator==(const FacePicture&, const FacePicture&) = default;
};

/// Input that asks for something it cannot have: the field or parameter at fault and why.
struct FieldError {
    std::string field;
    std::string message;
};

/// "png" or "svg".
std::optional<FaceFormat> ParseFaceFormat(std::string_view text);
std::string_view FaceFormatName(FaceFormat format);
/// "m", "f" or "any".
std::optional<SexChoice> ParseSexChoice(std::string_view text);
std::string_view SexChoiceName(SexChoice sex);

} // namespace mivo
