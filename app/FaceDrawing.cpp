#include "app/FaceDrawing.h"

#include "app/FaceSeeds.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "face/FaceFile.h"
#include "face/FaceRandomiser.h"

// FIXME: stand-in until the off-screen renderer lands.
namespace mivo {

namespace {

int SexOf(SexChoice sex) {
    switch (sex) {
    case SexChoice::Male:
        return 1;
    case SexChoice::Female:
        return 0;
    case SexChoice::Any:
        break;
    }
    return AnySex;
}

} // namespace

SaveInfo BatchFace(std::uint64_t seed, std::uint64_t index, SexChoice sex) {
    return Randomise(BatchFaceSeed(seed, index), SexOf(sex), PartAccess::Every());
}

std::string DrawFace(const SaveInfo& face, const FacePicture& picture) {
    std::uint64_t n = 0;
    for (const SubInfo& part : face.Info_)
        n = n * 31 + part.Names_.size() + static_cast<std::uint64_t>(part.Names_.back());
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
    FaceFileRead read = FaceFile::FromText(text);
    if (!read)
        return FieldError{read.error.field, read.error.Message()};
    return *std::move(read.face);
}

void PrepareFaceDrawing() {
    // One face of each sex reads every table the randomiser reads.
    Randomise(0, 0, PartAccess::Every());
    Randomise(0, 1, PartAccess::Every());
}

} // namespace mivo
