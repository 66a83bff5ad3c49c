#pragma once

#include "engine/Json.h"
#include "face/FaceColors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mivo {

/// One placed part of a face: its name, its offset in the drawing area and its scale.
struct SubInfo {
    SubInfo() = default;
    SubInfo(std::string name, float x, float y, float s) : Names_(std::move(name)), X_(x), Y_(y), Size_(s) {}

    std::string Names_;
    float X_ = 0;
    float Y_ = 0;
    float Size_ = 0;

    friend bool operator==(const SubInfo&, const SubInfo&) = default;
};

/// One saved face. SaveInfo() is an empty record to read stored data into; SaveInfo(sex) is a
/// new face with the default parts of that sex (1 male, anything else female).
struct SaveInfo {
    SaveInfo() = default;
    explicit SaveInfo(int sex);

    /// The face's parts, one per non-empty layer.
    std::vector<SubInfo> Info_;
    /// Time of the last save as the history shows it.
    std::string Time_;
    /// Time of the last save, whole seconds.
    double TimeNum_ = 0;
    /// Creation time, whole seconds; identifies the face and names its thumbnail.
    double OrderNumber_ = 0;
    int Sex_ = 0;
    /// The colours the face has chosen; roles it has not chosen keep their parts' own colours.
    FaceColors Colors_;

    /// The default face of a sex: eleven parts at their places, all of size 1.
    static std::vector<SubInfo> DefaultFace(int sex);
    /// The largest whole number a double holds exactly, with every smaller one: beyond it
    /// neighbouring creation times fall on the same double and would share a thumbnail.
    static constexpr double MaxWholeNumber = 9007199254740992.0;

    /// The number that names the thumbnail: OrderNumber_ when it is a whole non-negative number
    /// a double holds exactly, else nullopt (such a record never names a file).
    std::optional<std::int64_t> ThumbnailNumber() const;
    /// The thumbnail's file name: ThumbnailNumber() followed by ".png", or nullopt.
    std::optional<std::string> ThumbnailName() const;

    friend bool operator==(const SaveInfo&, const SaveInfo&) = default;
};

/// The JSON form of a list: an object with one member "target" holding the array.
template <class T> struct Serialization { std::vector<T> target; };

// JSON in the stored member names and order. Readers take numbers with or without a fraction.
void to_json(eng::Json& json, const SubInfo& info);
void to_json(eng::Json& json, const SaveInfo& info);
/// False when the value is not a part record (wrong member types); `info` is then unusable.
bool ReadSubInfo(const eng::Json& json, SubInfo& info);
/// False when the value is not a face record; parts that are not part records, and colours that
/// are not colours, are dropped and reported through `lossy`.
bool ReadSaveInfo(const eng::Json& json, SaveInfo& info, bool& lossy);

} // namespace mivo
