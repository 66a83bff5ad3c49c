/*
 * Turns the JSON of an effect resource into a flat list of emitter specs and an optional trail.
 * Load looks in the cache first, then passes the text to ParseText, which hands valid JSON to
 * Parse; Parse walks the emitters through ReadEmitter, which calls itself for children. Members
 * are read through Reader, which logs a bad one and leaves the default in the spec, so one mistake
 * costs one setting and not the effect. The simulation relies on limits applied on the way:
 * positive durations and lifetimes, sorted bursts and at least one colour.
 */
#include "engine/ParticleAsset.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <utility>

namespace eng {

// Clamps t but does not sort: Evaluate walks the keys in the order they were added. With the slots
// full, a further key is dropped silently, so a caller that wants to report it has to count for
// itself, as Reader::Curve does.
void ParticleCurve::Add(float t, float value) {
    if (count_ >= MaxKeys)
        return;
    keys_[static_cast<std::size_t>(count_++)] = Key{std::clamp(t, 0.0f, 1.0f), value};
}

float ParticleCurve::Evaluate(float t) const {
    if (count_ == 0)
        return 1;
    if (t <= keys_[0].t)
        return keys_[0].value;
    for (int i = 1; i < count_; ++i) {
        const Key& b = keys_[static_cast<std::size_t>(i)];
        // The first key at or after t ends the segment. Two keys of the same time make a jump:
        // with (0, 1), (0.5, 1), (0.5, 0), (1, 0), t = 0.5 stops at the earlier of the pair and
        // gives 1, while t = 0.6 passes both and gives 0.
        if (t <= b.t) {
            const Key& a = keys_[static_cast<std::size_t>(i - 1)];
            const float span = b.t - a.t;
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.t) / span;
        }
    }
    return keys_[static_cast<std::size_t>(count_ - 1)].value;
}

namespace {

// A number of a float's range. Converting a larger one is undefined, so it is as wrong as text.
std::optional<float> AsFloat(const Json& v) {
    return JsonNumberAs<float>(v);
}

// [a, b] of two such numbers.
std::optional<std::pair<float, float>> AsFloatPair(const Json& v) {
    if (!v.is_array() || v.size() != 2)
        return std::nullopt;
    const std::optional<float> a = AsFloat(v[0]), b = AsFloat(v[1]);
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

// Reads the members of one JSON object, logging what is wrong with the path of the member.
class Reader {
public:
    // Keeps a reference to the object, not a copy, so the JSON has to outlive the Reader. The
    // methods below that fill an `out` share one contract: an absent member is silent and leaves
    // `out` as it was, a member of the wrong kind is logged and leaves it too.
    Reader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    const std::string& Where() const { return where_; }
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Problem(const char* key, std::string_view what) const {
        LogError(fmt::format("特效资源 {} 的 \"{}\"：{}", where_, key, what));
    }

    void Number(const char* key, float& out) const {
        if (const Json* v = Find(key)) {
            if (const std::optional<float> number = AsFloat(*v))
                out = *number;
            else
                Problem(key, "应为数字");
        }
    }
    void Integer(const char* key, int& out) const {
        if (const Json* v = Find(key)) {
            if (const std::optional<int> number = JsonNumberAs<int>(*v))
                out = *number;
            else
                Problem(key, "应为整数");
        }
    }
    void Bool(const char* key, bool& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Problem(key, "应为 true 或 false");
        }
    }
    void Text(const char* key, std::string& out) const {
        if (const Json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Problem(key, "应为文字");
        }
    }
    // A number (both ends alike) or [min, max].
    void Range(const char* key, ParticleRange& out) const {
        const Json* v = Find(key);
        if (v == nullptr)
            return;
        if (const std::optional<float> number = AsFloat(*v)) {
            out = {*number, *number};
        } else if (const auto pair = AsFloatPair(*v)) {
            out = {pair->first, pair->second};
        } else {
            Problem(key, "应为数字或 [最小, 最大]");
        }
    }
    // [x, y].
    void Pair(const char* key, float& x, float& y) const {
        const Json* v = Find(key);
        if (v == nullptr)
            return;
        if (const auto pair = AsFloatPair(*v)) {
            x = pair->first;
            y = pair->second;
        } else {
            Problem(key, "应为 [x, y]");
        }
    }
    // "#RRGGBB" or "#RRGGBBAA".
    std::optional<ColorF> Colour(const Json& v, const char* key) const {
        if (v.is_string())
            if (auto c = ParseColour(v.get<std::string>()))
                return c;
        Problem(key, "应为颜色 \"#RRGGBB\" 或 \"#RRGGBBAA\"");
        return std::nullopt;
    }
    void Colour(const char* key, ColorF& out) const {
        if (const Json* v = Find(key))
            if (auto c = Colour(*v, key))
                out = *c;
    }
    // One colour or a list of colours.
    void Colours(const char* key, std::vector<ColorF>& out) const {
        const Json* v = Find(key);
        if (v == nullptr)
            return;
        // Gathered apart so that `out` is replaced only when at least one colour was readable. A
        // bad entry is logged and left out: three entries with one typo give two colours. The
        // spec's list thus never becomes empty, which EmitOne needs when it picks an index.
        std::vector<ColorF> colours;
        if (v->is_array()) {
            for (const Json& item : *v)
                if (auto c = Colour(item, key))
                    colours.push_back(*c);
        } else if (auto c = Colour(*v, key)) {
            colours.push_back(*c);
        }
        if (!colours.empty())
            out = std::move(colours);
    }
    // [[t, value], ...] in time order.
    void Curve(const char* key, ParticleCurve& out) const {
        const Json* v = Find(key);
        if (v == nullptr)
            return;
        if (!v->is_array()) {
            Problem(key, "应为 [[时间, 值], ...]");
            return;
        }
        ParticleCurve curve;
        // Starts below 0 so that a first key at 0 passes the order check. Equal times pass as
        // well; only a step back in time is refused.
        float last = -1;
        for (const Json& k : *v) {
            const auto frame = AsFloatPair(k);
            if (!frame || frame->first < last) {
                Problem(key, "每个关键帧应为 [时间, 值]，按时间排列");
                // One bad key gives up the whole curve: `out` is still untouched, so the default
                // stays rather than part of the file's keys. Too many keys, in contrast, are
                // reported below and the first MaxKeys are used.
                return;
            }
            last = frame->first;
            curve.Add(frame->first, frame->second);
        }
        if (v->size() > static_cast<std::size_t>(ParticleCurve::MaxKeys))
            Problem(key, fmt::format("最多 {} 个关键帧", ParticleCurve::MaxKeys));
        out = curve;
    }
    // A name out of a table of names.
    template <class E, std::size_t N>
    void Choice(const char* key, const std::pair<const char*, E> (&names)[N], E& out) const {
        const Json* v = Find(key);
        if (v == nullptr)
            return;
        // A value that is not text ends at the same message as an unknown name, which lists the
        // accepted names in table order.
        if (v->is_string())
            for (const auto& [name, value] : names)
                if (v->get<std::string>() == name) {
                    out = value;
                    return;
                }
        std::string allowed;
        for (const auto& entry : names)
            allowed += std::string(allowed.empty() ? "" : ", ") + entry.first;
        Problem(key, "应为 " + allowed + " 之一");
    }

    static std::optional<ColorF> ParseColour(std::string_view text) {
        if (text.size() != 7 && text.size() != 9)
            return std::nullopt;
        if (text[0] != '#')
            return std::nullopt;
        // Alpha stays 1 unless the text has a fourth pair. "#FF8000" has 7 characters, so i runs
        // from 0 to 2 and gives 255/255 = 1, 128/255 = about 0.502 and 0; with 9 characters i = 3
        // reads the alpha.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            unsigned value = 0;
            const char* first = text.data() + 1 + i * 2;
            auto [end, ec] = std::from_chars(first, first + 2, value, 16);
            // from_chars succeeds after a single digit, so "1G" would pass as 1; comparing the end
            // pointer makes sure both characters were used.
            if (ec != std::errc() || end != first + 2)
                return std::nullopt;
            channels[i] = static_cast<float>(value) / 255.0f;
        }
        return ColorF{channels[0], channels[1], channels[2], channels[3]};
    }

private:
    const Json& object_;
    std::string where_;
};

constexpr std::pair<const char*, SimulationSpace> SpaceNames[] = {{"local", SimulationSpace::Local},
                                                                  {"world", SimulationSpace::World}};
constexpr std::pair<const char*, EmitShape> EmitShapeNames[] = {{"point", EmitShape::Point},
                                                                {"circle", EmitShape::Circle},
                                                                {"ring", EmitShape::Ring},
                                                                {"rect", EmitShape::Rect},
                                                                {"line", EmitShape::Line}};
// Picture is absent here: it is chosen by giving a "picture" member, see ReadPicture.
constexpr std::pair<const char*, ParticleShape> ShapeNames[] = {
    {"circle", ParticleShape::Circle}, {"glow", ParticleShape::Glow},
    {"star", ParticleShape::Star},     {"sparkle", ParticleShape::Sparkle},
    {"square", ParticleShape::Square}, {"confetti", ParticleShape::Confetti},
    {"spark", ParticleShape::Spark},   {"ring", ParticleShape::Ring},
    {"heart", ParticleShape::Heart}};

void ReadEmitShape(const Reader& r, EmitterSpec& spec) {
    const Json* v = r.Find("emitShape");
    if (v == nullptr)
        return;
    if (!v->is_object()) {
        r.Problem("emitShape", "应为 {\"kind\": ..., ...}");
        return;
    }
    const Reader shape(*v, r.Where() + "/emitShape");
    shape.Choice("kind", EmitShapeNames, spec.emitShape);
    // EmitOne takes emitWidth as the radius of circles and rings and as the length of lines, so
    // both members go to one field. They are not checked against the kind; when several are given,
    // the last one read here wins, "size" over "length" over "radius".
    shape.Number("radius", spec.emitWidth);
    shape.Number("length", spec.emitWidth);
    shape.Pair("size", spec.emitWidth, spec.emitHeight);
}

void ReadBursts(const Reader& r, EmitterSpec& spec) {
    // -1 stands for no usable "burst" member. Zero or more becomes a burst at time 0, in addition
    // to those listed in "bursts".
    int single = -1;
    r.Integer("burst", single);
    if (single >= 0)
        spec.bursts.push_back({0, single});
    const Json* v = r.Find("bursts");
    if (v == nullptr)
        return;
    if (!v->is_array()) {
        r.Problem("bursts", "应为 [{\"time\": 秒, \"count\": 个数}, ...]");
        return;
    }
    for (const Json& item : *v) {
        if (!item.is_object()) {
            r.Problem("bursts", "每一项应为 {\"time\": 秒, \"count\": 个数}");
            continue;
        }
        const Reader burst(item, r.Where() + "/bursts");
        ParticleBurst b;
        burst.Number("time", b.time);
        burst.Integer("count", b.count);
        spec.bursts.push_back(b);
    }
    // RunEmission stops at the first burst that is not yet due, so an unsorted late burst would
    // hold back earlier ones behind it. The returns above can skip the sort because the list then
    // has one entry at most.
    std::sort(spec.bursts.begin(), spec.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ReadPicture(const Reader& r, EmitterSpec& spec) {
    if (r.Find("picture") == nullptr)
        return;
    // Runs after "shape" has been read, so that a picture takes precedence over a named shape. An
    // empty or unreadable "picture" leaves the named shape in force.
    r.Text("picture", spec.picture);
    if (!spec.picture.empty())
        spec.shape = ParticleShape::Picture;
}

// One emitter and, after it, its children with the parent's offset added.
void ReadEmitter(const Json& json, const std::string& where, float baseX, float baseY,
                 std::vector<EmitterSpec>& out) {
    if (!json.is_object()) {
        LogError(fmt::format("特效资源 {}：每个发射器应为一个对象", where));
        return;
    }
    const Reader r(json, where);
    EmitterSpec spec;
    r.Text("name", spec.name);
    r.Pair("offset", spec.offsetX, spec.offsetY);
    // Offsets are summed on the way down, since the flat list keeps no link to the parent: a child
    // at (5, 0) under a parent at (10, 20) is stored at (15, 20).
    spec.offsetX += baseX;
    spec.offsetY += baseY;
    r.Choice("space", SpaceNames, spec.space);
    r.Number("delay", spec.delay);
    r.Number("duration", spec.duration);
    r.Bool("loop", spec.loop);
    r.Bool("playOnAwake", spec.playOnAwake);
    ReadBursts(r, spec);
    r.Number("rate", spec.rate);
    r.Integer("max", spec.maxParticles);
    // ParticleSystem allocates this many particles up front, so the limit bounds the memory a file
    // can claim. A negative number becomes 0, an emitter that emits nothing.
    spec.maxParticles = std::clamp(spec.maxParticles, 0, ParticleAsset::MaxPerSystem);
    r.Range("lifetime", spec.lifetime);
    r.Range("speed", spec.speed);
    r.Number("direction", spec.direction);
    r.Number("spread", spec.spread);
    r.Pair("gravity", spec.gravityX, spec.gravityY);
    r.Number("drag", spec.drag);
    ReadEmitShape(r, spec);
    r.Choice("shape", ShapeNames, spec.shape);
    ReadPicture(r, spec);
    r.Bool("tint", spec.tint);
    r.Colours("color", spec.colors);
    r.Range("size", spec.size);
    r.Curve("sizeOverLife", spec.sizeOverLife);
    r.Curve("alphaOverLife", spec.alphaOverLife);
    r.Range("rotation", spec.rotation);
    r.Range("spin", spec.spin);
    r.Number("stretch", spec.stretch);
    r.Number("flutter", spec.flutter);
    // Applied after reading, so that the limits hold whatever the file said. A lifetime of [2, 1]
    // becomes 2 to 2, and one of 0 becomes 0.01 to 0.01.
    spec.duration = std::max(spec.duration, 0.01f);
    spec.lifetime.min = std::max(spec.lifetime.min, 0.01f);
    spec.lifetime.max = std::max(spec.lifetime.max, spec.lifetime.min);
    // Copied before spec is moved away, because the children need the summed offset and the name.
    // A nameless emitter goes by its index in the flat list, so children of the first one are
    // logged under "/0".
    const float x = spec.offsetX, y = spec.offsetY;
    const std::string name = spec.name.empty() ? std::to_string(out.size()) : spec.name;
    out.push_back(std::move(spec));
    if (const Json* children = r.Find("children")) {
        if (!children->is_array()) {
            r.Problem("children", "应为发射器的列表");
            return;
        }
        std::string childWhere = where;
        childWhere.append("/").append(name);
        // The parent is already in `out`, which puts its children behind it. The offset travels as
        // plain numbers because the recursion grows `out`, and a reference to the stored parent
        // could dangle.
        for (const Json& child : *children)
            ReadEmitter(child, childWhere, x, y, out);
    }
}

// The map is built at first use, and std::less<> lets Load look up a string_view without making a
// string of it.
std::map<std::string, std::shared_ptr<const ParticleAsset>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const ParticleAsset>, std::less<>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const ParticleAsset> ParticleAsset::Parse(const Json& json, std::string_view where) {
    auto asset = std::make_shared<ParticleAsset>();
    asset->name_ = std::string(where);
    // JSON that is not an object still yields an asset, named but without emitters or trail; this
    // function does not return null.
    if (!json.is_object()) {
        LogError(fmt::format("特效资源 {}：应为一个对象", where));
        return asset;
    }
    const Reader r(json, asset->name_);
    if (const Json* systems = r.Find("systems")) {
        if (systems->is_array())
            for (const Json& system : *systems)
                ReadEmitter(system, asset->name_, 0, 0, asset->emitters_);
        else
            r.Problem("systems", "应为发射器的列表");
    }
    if (const Json* trail = r.Find("trail")) {
        // An object makes a trail even when it is empty; the trail then has the defaults of
        // TrailSpec.
        if (trail->is_object()) {
            const Reader t(*trail, asset->name_ + "/trail");
            t.Number("time", asset->trail_.time);
            t.Number("width", asset->trail_.width);
            t.Number("endWidth", asset->trail_.endWidth);
            t.Colour("color", asset->trail_.color);
            t.Number("endAlpha", asset->trail_.endAlpha);
            t.Number("minDistance", asset->trail_.minDistance);
            asset->trail_.time = std::max(asset->trail_.time, 0.01f);
            asset->hasTrail_ = true;
        } else {
            r.Problem("trail", "应为一个对象");
        }
    }
    return asset;
}

std::shared_ptr<const ParticleAsset> ParticleAsset::Load(std::string_view resource) {
    auto& cache = Cache();
    if (auto it = cache.find(resource); it != cache.end())
        return it->second;
    const std::optional<std::string> text = Resources::LoadText(resource);
    if (!text) {
        LogError(fmt::format("特效资源不存在：{}", resource));
        return nullptr;
    }
    auto asset = ParseText(*text, resource);
    // Failures are not stored, so a later Load of the same name tries again and logs again.
    if (asset)
        cache.emplace(std::string(resource), asset);
    return asset;
}

std::shared_ptr<const ParticleAsset> ParticleAsset::ParseText(std::string_view text, std::string_view where) {
    // Bounded in depth like all JSON the app reads: each level of "children" is a level of
    // recursion in reading the emitters.
    const std::optional<Json> json = ParseJson(text);
    if (!json) {
        LogError(fmt::format("特效资源 {} 不是有效的 JSON", where));
        return nullptr;
    }
    return Parse(*json, where);
}

void ParticleAsset::ClearCache() {
    // Whoever still holds an asset keeps it alive through the shared_ptr; the next Load of its
    // name reads the resource anew and returns a different object.
    Cache().clear();
}

} // namespace eng
