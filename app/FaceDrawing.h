#pragma once

#include "app/FacePicture.h"
#include "face/SaveInfo.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace mivo {

/// Face `index` of the batch of `seed`, of the sex chosen, from every part there is.
SaveInfo BatchFace(std::uint64_t seed, std::uint64_t index, SexChoice sex);

/// The face as a picture file: PNG bytes or SVG text. Empty when it could not be drawn.
std::string DrawFace(const SaveInfo& face, const FacePicture& picture);

/// The face a face file's text describes, or the field at fault and why.
std::variant<SaveInfo, FieldError> ReadFaceText(std::string_view text);

/// Loads what drawing faces reads (the part tables, the part pictures) once, on the calling
/// thread, so that any number of threads may then draw faces at once.
void PrepareFaceDrawing();

} // namespace mivo
