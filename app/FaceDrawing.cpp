#include "app/FaceDrawing.h"

#include "app/FaceSeeds.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"

// FIXME: stand-in until the randomiser, the off-screen renderer and the face file land.
namespace mivo {

SaveInfo BatchFace(std::uint64_t seed, std::uint64_t index, SexChoice sex) {
    const std::uint64_t faceSeed = BatchFaceSeed(seed, index);
    SaveInfo face(sex == SexChoice::Male ? 1 : sex == SexChoice::Female ? 0 : static_cast<int>(faceSeed & 1));
    face.Info_.front().X_ = static_cast<float>(faceSeed % 97);
    face.OrderNumber_ = static_cast<double>(faceSeed % 100000);
    return face;
}

std::string DrawFace(const SaveInfo& face, const FacePicture& picture) {
    const auto n = static_cast<std::uint64_t>(face.OrderNumber_);
    if (picture.format == FaceFormat::Svg)
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(picture.size) + "\"/>";
    eng::Texture texture(picture.size, picture.size);
    for (int y = 0; y < picture.size; ++y)
        for (int x = 0; x < picture.size; ++x)
            texture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                              static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(picture.transparent ? 0 : 255)});
    const auto bytes = eng::PngCodec::Encode(texture);
    return {bytes.begin(), bytes.end()};
}

std::variant<SaveInfo, FieldError> ReadFaceText(std::string_view text) {
    if (text.empty())
        return FieldError{"", "empty"};
    return SaveInfo(1);
}

void PrepareFaceDrawing() {}

} // namespace mivo
