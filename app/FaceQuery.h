#pragma once

#include "app/FacePicture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace mivo {

/// What the query of a picture address asks for. The address of a random face names its seed
/// (and may name its sex); the address that draws a posted face description names neither.
struct FaceQuery {
    std::uint64_t seed = 0;
    SexChoice sex = SexChoice::Any;
    FacePicture picture;
};

/// Which parameters a query may hold.
enum class QueryKind : std::uint8_t {
    /// seed (required), sex, size, transparent; the format comes from the address.
    Seeded,
    /// size, transparent, format; the face comes from the request's body.
    Described,
};

/// Parses the query of a picture address ("seed=7&size=256&sex=f&transparent=1"), percent-encoded
/// as browsers send it. A parameter that is unknown, given twice or out of its range is an error
/// naming it; sizes run from MinFaceSize to `maxSize`. A pure function of its arguments.
std::variant<FaceQuery, FieldError> ParseFaceQuery(std::string_view query, QueryKind kind, FaceFormat format,
                                                   int defaultSize, int maxSize);

/// The query's face and picture in one text that two queries share exactly when they ask for
/// the same picture ("png/7/any/256/0"), for entity tags.
std::string CanonicalQuery(const FaceQuery& query);

} // namespace mivo
