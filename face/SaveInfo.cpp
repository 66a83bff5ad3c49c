/*
 * Builds new faces from fixed part tables, and converts faces to and from JSON. Writing goes
 * through the to_json overloads. Reading goes through ReadSaveInfo, which resets the record, reads
 * each part with ReadSubInfo and takes numbers through ReadNumber. The creation time, cut to whole
 * seconds both on construction and on reading, is what the thumbnail functions turn into a file
 * name.
 */
#include "face/SaveInfo.h"

#include "data/TimeUtils.h"

#include <cmath>
#include <span>

namespace mivo {

namespace {

struct DefaultPart {
    const char* name;
    float x;
    float y;
};

constexpr DefaultPart MaleFace[] = {
    {"F.Hair_1", 0, -168}, {"B.Hair_1", 0, 42}, {"E.Brow_1", 32, -42}, {"Eye_1", 19, 8},
    {"Nose_1", -10, 36},   {"Mouth_1", 0, 124}, {"Ear_1", -87, 81},    {"Clothes_1", 0, 328},
    {"Bg_2", 0, 0},        {"Body_1", 0, 240},  {"Face_1", 0, -35},
};

constexpr DefaultPart FemaleFace[] = {
    {"F.Hair_51", 0, 14}, {"B.Hair_10", 0, 54}, {"E.Brow_1", 32, -42}, {"Eye_31", 15, 21},
    {"Nose_1", -10, 36},  {"Mouth_31", 0, 122}, {"Ear_1", -87, 81},    {"Clothes_25", 0, 321},
    {"Bg_2", 0, 0},       {"Body_2", 0, 233},   {"Face_2", 0, -35},
};

// A whole number as JSON: an integer when it fits, so stored times read as plain digits.
eng::Json WholeNumber(double value) {
    // The bound lies just below 2^53, so the cast cannot overflow. A fraction is cut off: 12.75 is
    // written as 12. Larger or non-finite values stay doubles.
    if (std::isfinite(value) && std::fabs(value) < 9.0e15)
        return static_cast<long long>(value);
    return value;
}

// False means a wrong type or a non-finite number. A missing or null member succeeds and leaves
// `out` untouched, so the caller must set the default beforehand.
bool ReadNumber(const eng::Json& json, const char* key, double& out) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true; // a missing member keeps its default
    if (!it->is_number())
        return false;
    out = it->get<double>();
    return std::isfinite(out);
}

} // namespace

// Time_ and TimeNum_ keep their empty defaults here; only the creation time is stamped.
SaveInfo::SaveInfo(int sex) : OrderNumber_(std::trunc(TimeUtils::GetTimeStamp())), Sex_(sex) {
    Info_ = DefaultFace(sex);
}

std::vector<SubInfo> SaveInfo::DefaultFace(int sex) {
    std::vector<SubInfo> parts;
    // Both tables must have the same number of entries: the length is part of the span's type, and
    // the two branches need a common type.
    for (const DefaultPart& part : sex == 1 ? std::span(MaleFace) : std::span(FemaleFace))
        parts.emplace_back(part.name, part.x, part.y, 1.0f);
    return parts;
}

std::optional<std::int64_t> SaveInfo::ThumbnailNumber() const {
    const double n = OrderNumber_;
    // The range is checked before the cast, which would be undefined for a value int64 cannot
    // hold. 1700000000 passes; -1 and 12.5 give nullopt.
    if (!std::isfinite(n) || n < 0 || n > MaxWholeNumber || std::trunc(n) != n)
        return std::nullopt;
    return static_cast<std::int64_t>(n);
}

std::optional<std::string> SaveInfo::ThumbnailName() const {
    const auto number = ThumbnailNumber();
    if (!number)
        return std::nullopt;
    return std::to_string(*number) + ".png";
}

void to_json(eng::Json& json, const SubInfo& info) {
    json = eng::Json::object();
    json["_Names"] = info.Names_;
    json["_X"] = eng::detail::ShortestDouble(info.X_);
    json["_Y"] = eng::detail::ShortestDouble(info.Y_);
    json["_Size"] = eng::detail::ShortestDouble(info.Size_);
}

void to_json(eng::Json& json, const SaveInfo& info) {
    json = eng::Json::object();
    json["_Info"] = info.Info_;
    json["_Time"] = info.Time_;
    json["_TimeNum"] = WholeNumber(info.TimeNum_);
    json["_OrderNumber"] = WholeNumber(info.OrderNumber_);
    json["_Sex"] = info.Sex_;
    // Always written, even empty: its presence tells a face saved with colours from an older one.
    json["_Colors"] = info.Colors_;
}

bool ReadSubInfo(const eng::Json& json, SubInfo& info) {
    if (!json.is_object())
        return false;
    // Clears whatever the caller passed in, so absent members read as an empty name and zeros,
    // including a size of 0 rather than the 1 of default parts.
    info = SubInfo();
    if (const auto it = json.find("_Names"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            return false;
        info.Names_ = it->get<std::string>();
    }
    double x = 0, y = 0, size = 0;
    if (!ReadNumber(json, "_X", x) || !ReadNumber(json, "_Y", y) || !ReadNumber(json, "_Size", size))
        return false;
    info.X_ = static_cast<float>(x);
    info.Y_ = static_cast<float>(y);
    info.Size_ = static_cast<float>(size);
    return true;
}

// `lossy` is only ever set to true here, so the caller must initialise it. After a false return,
// `info` may be partly filled.
bool ReadSaveInfo(const eng::Json& json, SaveInfo& info, bool& lossy) {
    if (!json.is_object())
        return false;
    info = SaveInfo();
    if (const auto it = json.find("_Info"); it != json.end() && !it->is_null()) {
        if (!it->is_array())
            return false;
        for (const eng::Json& part : *it) {
            SubInfo sub;
            if (ReadSubInfo(part, sub))
                info.Info_.push_back(std::move(sub));
            else
                lossy = true;
        }
    }
    if (const auto it = json.find("_Time"); it != json.end() && !it->is_null()) {
        if (!it->is_string())
            return false;
        info.Time_ = it->get<std::string>();
    }
    double sex = 0;
    if (!ReadNumber(json, "_TimeNum", info.TimeNum_) ||
        !ReadNumber(json, "_OrderNumber", info.OrderNumber_) || !ReadNumber(json, "_Sex", sex))
        return false;
    // A stored 1700000000.75 becomes 1700000000, which ThumbnailNumber accepts; with the fraction
    // left in, the face would have no thumbnail name.
    info.TimeNum_ = std::trunc(info.TimeNum_);
    info.OrderNumber_ = std::trunc(info.OrderNumber_);
    info.Sex_ = static_cast<int>(sex);
    // Unreadable colours mark the record lossy but do not reject it, unlike a wrongly typed time
    // or number above.
    if (const auto it = json.find("_Colors");
        it != json.end() && !it->is_null() && !ReadFaceColors(*it, info.Colors_, lossy))
        lossy = true;
    return true;
}

} // namespace mivo
