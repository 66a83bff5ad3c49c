#include "face/FaceFile.h"

#include "face/FaceColorManager.h"
#include "face/FaceLayerManager.h"
#include "face/FaceManager.h"
#include "face/ListFaceLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace mivo {

namespace {

namespace fs = std::filesystem;
using eng::Json;

constexpr int MaleSex = 1;
constexpr int FemaleSex = 0;
// Rows of the table "face" with this sex are offered to both.
constexpr int EitherSex = 2;

// Names quoted in messages are cut, so that a hostile or damaged file cannot fill the screen.
constexpr std::size_t MaxQuoted = 40;

// A refusal on its way out of the reader; FromJson turns it into the result.
struct Refusal {
    FaceFileError error;
};

[[noreturn]] void Refuse(std::string field, std::string reason) {
    throw Refusal{{std::move(field), std::move(reason)}};
}

// A text as a JSON string, control characters escaped and cut to a readable length.
std::string Quote(std::string_view text) {
    const bool cut = text.size() > MaxQuoted;
    std::string quoted = eng::DumpJson(Json(std::string(text.substr(0, MaxQuoted))));
    if (cut)
        quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

// The path of an object's member: "saved.shown", or colors["a b"] for a key that is not a short
// plain name, so that a key made of line breaks or thousands of letters cannot garble a message.
std::string MemberPath(const std::string& object, std::string_view key) {
    const auto plain = [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
    };
    if (key.empty() || key.size() > MaxQuoted || !std::all_of(key.begin(), key.end(), plain))
        return object + "[" + Quote(key) + "]";
    return object.empty() ? std::string(key) : object + "." + std::string(key);
}

const char* SexName(int sex) {
    return sex == MaleSex ? "male" : "female";
}

std::string Join(const std::vector<std::string>& names) {
    return fmt::format("{}", fmt::join(names, ", "));
}

std::string LayerNames() {
    std::vector<std::string> names;
    for (const FaceLayer& row : FaceLayerManager::GetDatas())
        names.push_back(row.LayerName_);
    return Join(names);
}

std::string RoleNames() {
    std::vector<std::string> names;
    for (const FaceColorRole& row : FaceColorRoleManager::GetDatas())
        names.push_back(row.Role_);
    return Join(names);
}

// Refuses members an object of the format does not have: a misspelt "scal" would otherwise
// leave the scale at its default without a word.
void RefuseUnknownMembers(const Json& object, const std::string& field,
                          std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end())
            continue;
        std::vector<std::string> names(known.begin(), known.end());
        Refuse(MemberPath(field, key),
               fmt::format("unknown member; {} has {}", field.empty() ? "a face file" : field, Join(names)));
    }
}

const Json* Member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

const Json& Required(const Json& object, std::string_view key, const std::string& field) {
    const Json* value = Member(object, key);
    if (value == nullptr)
        Refuse(field, "is missing");
    return *value;
}

std::string Text(const Json& value, const std::string& field) {
    if (!value.is_string())
        Refuse(field, "must be a text");
    return value.get<std::string>();
}

// A float within [low, high]. The number is checked against the double bounds before it is
// converted (a huge one does not fit a float), and against the float bounds after, so that "0.3"
// is the editor's smallest scale although the double 0.3 lies just below the float 0.3.
float FloatNumber(const Json& value, const std::string& field, float low, float high) {
    const auto refuse = [&] { Refuse(field, fmt::format("must be a number from {} to {}", low, high)); };
    if (!value.is_number())
        refuse();
    const double number = value.get<double>();
    if (!(number >= static_cast<double>(low) - 1 && number <= static_cast<double>(high) + 1))
        refuse();
    const auto converted = static_cast<float>(number);
    if (!(converted >= low && converted <= high))
        refuse();
    return converted;
}

// A time in whole seconds, as SaveInfo keeps it (see SaveInfo::MaxWholeNumber).
double WholeNumber(const Json& value, const std::string& field) {
    const double number = value.is_number() ? value.get<double>() : -1;
    if (!(number >= 0 && number <= SaveInfo::MaxWholeNumber) || std::trunc(number) != number)
        Refuse(field, fmt::format("must be a whole number from 0 to {:.0f}", SaveInfo::MaxWholeNumber));
    return number;
}

// Every version up to this build's own is read; a newer one may mean something else.
void CheckVersion(const Json& document) {
    const Json& value = Required(document, "version", "version");
    // Read from text a whole number from 0 up is unsigned, in a document built in code it may be
    // signed; a negative or fractional version is none.
    const bool positive = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() >= 1
                              : value.is_number_integer() && value.get<std::int64_t>() >= 1;
    if (!positive)
        Refuse("version", "must be a whole number from 1");
    const auto version = value.get<std::uint64_t>();
    if (version > static_cast<std::uint64_t>(FaceFile::Version))
        Refuse("version", fmt::format("{} is newer than this Mivo reads ({}); a newer Mivo opens it", version,
                                      FaceFile::Version));
}

int ReadSex(const Json& document) {
    const std::string sex = Text(Required(document, "sex", "sex"), "sex");
    if (sex == "male")
        return MaleSex;
    if (sex == "female")
        return FemaleSex;
    Refuse("sex", fmt::format("must be \"male\" or \"female\", not {}", Quote(sex)));
}

const Face& ReadPartName(const Json& part, const std::string& field, const FaceLayer& layer, int sex) {
    const std::string name = Text(Required(part, "part", field + ".part"), field + ".part");
    const Face* row = FaceManager::GetSingleData(name, sex);
    if (row == nullptr)
        row = FaceManager::GetSingleData(name, EitherSex);
    if (row == nullptr) {
        if (FaceManager::GetSingleDataName(name) != nullptr)
            Refuse(field + ".part", fmt::format("{} is not offered for {} faces", Quote(name), SexName(sex)));
        Refuse(field + ".part", fmt::format("no part is called {}", Quote(name)));
    }
    if (row->FaceLayer_ != layer.Layer_) {
        const FaceLayer* own = FaceLayerManager::GetSingleDataForLayer(row->FaceLayer_);
        Refuse(field + ".part",
               fmt::format("{} is a part of layer {}, not {}", Quote(name),
                           Quote(own != nullptr ? own->LayerName_ : std::string()), Quote(layer.LayerName_)));
    }
    return *row;
}

const FaceLayer& ReadLayer(const Json& part, const std::string& field) {
    const std::string name = Text(Required(part, "layer", field + ".layer"), field + ".layer");
    const FaceLayer* layer = FaceLayerManager::GetSingleDataName(name);
    if (layer == nullptr)
        Refuse(field + ".layer",
               fmt::format("no layer is called {}; the layers are {}", Quote(name), LayerNames()));
    return *layer;
}

// A coordinate of a part: given, or the part's own place when the file leaves it out.
float ReadOffset(const Json& part, std::string_view key, const std::string& field, int fallback) {
    const Json* value = Member(part, key);
    if (value == nullptr)
        return static_cast<float>(fallback);
    return FloatNumber(*value, field + "." + std::string(key), -FaceFile::MaxOffset, FaceFile::MaxOffset);
}

// A part and the number of its layer.
struct LayerPart {
    SubInfo info;
    int layer = 0;
};

LayerPart ReadPart(const Json& part, const std::string& field, int sex) {
    if (!part.is_object())
        Refuse(field, "must be an object with layer, part, x, y and scale");
    RefuseUnknownMembers(part, field, {"layer", "part", "x", "y", "scale"});
    const FaceLayer& layer = ReadLayer(part, field);
    const Face& row = ReadPartName(part, field, layer, sex);
    // One after the other, so that of two bad members the first is the one named.
    const float x = ReadOffset(part, "x", field, row.X_);
    const float y = ReadOffset(part, "y", field, row.Y_);
    LayerPart read{SubInfo(row.Name_, x, y, 1.0f), layer.Layer_};
    if (const Json* scale = Member(part, "scale"))
        read.info.Size_ =
            FloatNumber(*scale, field + ".scale", ListFaceLayer::MinScale, ListFaceLayer::MaxScale);
    return read;
}

std::vector<SubInfo> ReadParts(const Json& document, int sex) {
    const Json& parts = Required(document, "parts", "parts");
    if (!parts.is_array())
        Refuse("parts", "must be a list of parts");
    std::vector<SubInfo> infos;
    std::vector<int> layers; // the layer of each part read so far
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string field = fmt::format("parts[{}]", i);
        LayerPart read = ReadPart(parts[i], field, sex);
        const auto same = std::find(layers.begin(), layers.end(), read.layer);
        if (same != layers.end())
            Refuse(field + ".layer", fmt::format("the layer has a part already (parts[{}])",
                                                 std::distance(layers.begin(), same)));
        layers.push_back(read.layer);
        infos.push_back(std::move(read.info));
    }
    return infos;
}

FaceColors ReadColors(const Json& document) {
    FaceColors colors;
    const Json* value = Member(document, "colors");
    if (value == nullptr)
        return colors;
    if (!value->is_object())
        Refuse("colors", "must be an object from colour role to \"#rrggbb\"");
    for (const auto& [role, color] : value->items()) {
        const std::string field = MemberPath("colors", role);
        if (FaceColorRoleManager::GetSingleDataName(role) == nullptr)
            Refuse(field,
                   fmt::format("no colour role is called {}; the roles are {}", Quote(role), RoleNames()));
        if (!color.is_string() || !colors.Set(role, color.get<std::string>()))
            Refuse(field, "must be a colour written \"#rrggbb\"");
    }
    return colors;
}

void ReadSaved(const Json& document, SaveInfo& face) {
    const Json* saved = Member(document, "saved");
    if (saved == nullptr)
        return;
    if (!saved->is_object())
        Refuse("saved", "must be an object with created, saved and shown");
    RefuseUnknownMembers(*saved, "saved", {"created", "saved", "shown"});
    if (const Json* created = Member(*saved, "created"))
        face.OrderNumber_ = WholeNumber(*created, "saved.created");
    if (const Json* time = Member(*saved, "saved"))
        face.TimeNum_ = WholeNumber(*time, "saved.saved");
    if (const Json* shown = Member(*saved, "shown")) {
        face.Time_ = Text(*shown, "saved.shown");
        if (face.Time_.size() > FaceFile::MaxTimeText)
            Refuse("saved.shown", fmt::format("must be at most {} bytes long", FaceFile::MaxTimeText));
    }
}

SaveInfo Read(const Json& document) {
    if (!document.is_object())
        Refuse("", "a face file is a JSON object with format, version, sex and parts");
    const Json& format = Required(document, "format", "format");
    if (!format.is_string() || format.get<std::string>() != FaceFile::Format)
        Refuse("format", fmt::format("must be \"{}\"", FaceFile::Format));
    CheckVersion(document);
    RefuseUnknownMembers(document, "", {"format", "version", "sex", "parts", "colors", "saved"});
    SaveInfo face;
    face.Sex_ = ReadSex(document);
    face.Info_ = ReadParts(document, face.Sex_);
    face.Colors_ = ReadColors(document);
    ReadSaved(document, face);
    return face;
}

// A whole number as JSON: an integer when it is one, so that times read as plain digits.
Json WholeJson(double value) {
    if (std::isfinite(value) && std::fabs(value) <= SaveInfo::MaxWholeNumber && std::trunc(value) == value)
        return static_cast<std::int64_t>(value);
    return value;
}

// The layer that shows a part for a face of that sex, or null when the editor would not show it.
const FaceLayer* ShownLayer(const SubInfo& sub, int sex) {
    const Face* row = FaceManager::GetSingleData(sub.Names_, sex == MaleSex ? MaleSex : FemaleSex);
    if (row == nullptr)
        row = FaceManager::GetSingleData(sub.Names_, EitherSex);
    return row != nullptr ? FaceLayerManager::GetSingleDataForLayer(row->FaceLayer_) : nullptr;
}

// A float in its shortest form, and a whole one without a fraction ("x": 12, not 12.0).
Json FloatJson(float value) {
    const double shortest = eng::detail::ShortestDouble(value);
    if (std::trunc(shortest) == shortest && std::fabs(shortest) <= FaceFile::MaxOffset)
        return static_cast<std::int64_t>(shortest);
    return shortest;
}

Json PartJson(const FaceLayer& layer, const SubInfo& sub) {
    return Json{{"layer", layer.LayerName_},
                {"part", sub.Names_},
                {"x", FloatJson(sub.X_)},
                {"y", FloatJson(sub.Y_)},
                {"scale", FloatJson(sub.Size_)}};
}

} // namespace

std::string FaceFileError::Message() const {
    return field.empty() ? reason : field + ": " + reason;
}

Json FaceFile::ToJson(const SaveInfo& face) {
    // The file holds the face as the editor shows it: a part the tables no longer have, or one
    // not offered for the face's sex, is not drawn, and of two parts on one layer the later wins.
    Json parts = Json::array();
    std::vector<int> layers;
    for (const SubInfo& sub : face.Info_) {
        const FaceLayer* layer = ShownLayer(sub, face.Sex_);
        if (layer == nullptr)
            continue;
        const auto same = std::find(layers.begin(), layers.end(), layer->Layer_);
        if (same != layers.end()) {
            parts[static_cast<std::size_t>(std::distance(layers.begin(), same))] = PartJson(*layer, sub);
            continue;
        }
        layers.push_back(layer->Layer_);
        parts.push_back(PartJson(*layer, sub));
    }
    Json document = {{"format", Format}, {"version", Version}, {"sex", SexName(face.Sex_)}};
    document["parts"] = std::move(parts);
    document["colors"] = face.Colors_;
    document["saved"] = {{"created", WholeJson(face.OrderNumber_)},
                         {"saved", WholeJson(face.TimeNum_)},
                         {"shown", face.Time_}};
    return document;
}

std::string FaceFile::ToText(const SaveInfo& face) {
    // A member to a line and a part to a line: changing one part of a face changes one line.
    std::string text = "{";
    const char* separator = "\n";
    const Json document = ToJson(face);
    for (const auto& [key, value] : document.items()) {
        text += separator;
        text += "  " + eng::DumpJson(key) + ": ";
        separator = ",\n";
        if (!value.is_array() || value.empty()) {
            text += eng::DumpJson(value);
            continue;
        }
        text += "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i == 0 ? "\n    " : ",\n    ") + eng::DumpJson(value[i]);
        text += "\n  ]";
    }
    return text + "\n}\n";
}

FaceFileRead FaceFile::FromJson(const Json& document) {
    FaceFileRead result;
    try {
        result.face = Read(document);
    } catch (const Refusal& refusal) {
        result.error = refusal.error;
    }
    return result;
}

FaceFileRead FaceFile::FromText(std::string_view text) {
    FaceFileRead result;
    if (text.size() > MaxBytes) {
        result.error.reason =
            fmt::format("the file is larger than {} KiB; a face file is a few KiB", MaxBytes / 1024);
        return result;
    }
    // Containers deeper than the format's are dropped while parsing, so that the document
    // never grows deeper than MaxDepth, and the file is refused.
    bool tooDeep = false;
    const Json::parser_callback_t keepShallow = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= MaxDepth)
            tooDeep = true;
        return !(opens && depth >= MaxDepth);
    };
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), keepShallow);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 3: ..." without its code.
        std::string what = e.what();
        const auto code = what.find("] ");
        result.error.reason = "not JSON: " + (code != std::string::npos ? what.substr(code + 2) : what);
        return result;
    }
    if (tooDeep) {
        result.error.reason =
            fmt::format("lists and objects nest deeper than {} levels; a face file nests three", MaxDepth);
        return result;
    }
    return FromJson(document);
}

FaceFileRead FaceFile::Load(const fs::path& file) {
    FaceFileRead result;
    std::error_code ec;
    // A fifo or a device would block the read or never end; only plain files are faces.
    if (!fs::is_regular_file(file, ec)) {
        result.error.reason = fs::exists(file, ec) ? "not a plain file" : "no such file";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error.reason = "cannot be read";
        return result;
    }
    // One byte more than allowed tells a file at the limit from a larger one, whatever its size
    // was when it was looked at.
    std::string text(MaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        result.error.reason = "cannot be read";
        return result;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    return FromText(text);
}

} // namespace mivo
