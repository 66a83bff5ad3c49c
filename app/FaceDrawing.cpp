#include "app/FaceDrawing.h"

#include "app/FaceSeeds.h"
#include "face/FaceFile.h"
#include "face/FaceRandomiser.h"
#include "face/FaceRenderer.h"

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
    // Pictures made outside the app's editor carry no watermark: there is no ad to remove it.
    const FaceRenderOptions options{picture.size,
                                    picture.transparent ? FaceBackground::Transparent : FaceBackground::Shown,
                                    FaceWatermark::Hidden};
    if (picture.format == FaceFormat::Svg)
        return FaceRenderer::Shared().RenderSvg(face, options);
    const std::vector<std::uint8_t> png = FaceRenderer::Shared().RenderPng(face, options);
    return {png.begin(), png.end()};
}

std::variant<SaveInfo, FieldError> ReadFaceText(std::string_view text) {
    FaceFileRead read = FaceFile::FromText(text);
    if (!read)
        return FieldError{read.error.field, read.error.Message()};
    return *std::move(read.face);
}

void PrepareFaceDrawing() {
    FaceRenderer::Shared();
    // One face of each sex reads every table the randomiser reads.
    Randomise(0, 0, PartAccess::Every());
    Randomise(0, 1, PartAccess::Every());
}

} // namespace mivo
