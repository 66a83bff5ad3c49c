/*
 * Decides what an HTTP request gets, apart from the connection it came on. Route checks path,
 * method and input, and returns either a finished HttpAnswer or a FaceOrder. Fulfil later draws
 * the order, which the server does on a drawing thread, so errors, health checks and unchanged
 * pictures are answered without one. The order's etag carries the caching decision between the
 * two: seeded pictures have a tag and may be cached, posted faces have none and are not stored.
 */
#include "app/FaceService.h"

#include "app/FaceDrawing.h"
#include "engine/Application.h"
#include "engine/Json.h"
#include "face/SeededRandom.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace mivo {

namespace {

// A seed's face at a size never changes within a version, so caches may keep it for a day
// without asking again; a new version may draw the parts differently, hence not for ever.
constexpr std::string_view PictureCaching = "public, max-age=86400";

std::string_view ContentType(FaceFormat format) {
    return format == FaceFormat::Png ? "image/png" : "image/svg+xml";
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Repeats the tag and caching rule of the full answer, so that a cache can renew the copy it
// holds.
HttpAnswer NotModified(const std::string& etag) {
    HttpAnswer answer;
    answer.status = 304;
    answer.headers = {{"ETag", etag}, {"Cache-Control", std::string(PictureCaching)}};
    return answer;
}

std::variant<HttpAnswer, FaceOrder> SeededPicture(const HttpRequest& request, FaceFormat format,
                                                  const ServiceLimits& limits) {
    auto parsed =
        ParseFaceQuery(request.query, QueryKind::Seeded, format, limits.defaultSize, limits.maxSize);
    if (const auto* error = std::get_if<FieldError>(&parsed))
        return ErrorAnswer(400, error->field, error->message);
    FaceOrder order{std::get<FaceQuery>(parsed), std::nullopt, {}};
    order.etag = PictureTag(order.query);
    // The tag follows from the query and the version alone, so a copy the client still holds is
    // confirmed here, before anything is drawn.
    if (!request.ifNoneMatch.empty() && NoneMatchNames(request.ifNoneMatch, order.etag))
        return NotModified(order.etag);
    return order;
}

std::variant<HttpAnswer, FaceOrder> DescribedPicture(const HttpRequest& request,
                                                     const ServiceLimits& limits) {
    // Png is only the default here; a format parameter replaces it. The query is checked before
    // the body, so its error is the one reported when both are wrong.
    auto parsed = ParseFaceQuery(request.query, QueryKind::Described, FaceFormat::Png, limits.defaultSize,
                                 limits.maxSize);
    if (const auto* error = std::get_if<FieldError>(&parsed))
        return ErrorAnswer(400, error->field, error->message);
    auto face = ReadFaceText(request.body);
    if (const auto* error = std::get_if<FieldError>(&face))
        return ErrorAnswer(400, error->field, error->message);
    return FaceOrder{std::get<FaceQuery>(parsed), std::get<SaveInfo>(std::move(face)), {}};
}

HttpAnswer Health() {
    HttpAnswer answer{200,
                      "application/json",
                      R"({"status":"ok"})"
                      "\n",
                      {{"Cache-Control", "no-store"}}};
    return answer;
}

// The service's addresses and the methods each takes.
struct Address {
    std::string_view path;
    std::string_view allow;
};
constexpr std::array<Address, 4> Addresses{{
    {"/face.png", "GET, HEAD"},
    {"/face.svg", "GET, HEAD"},
    {"/render", "POST"},
    {"/health", "GET, HEAD"},
}};

// The items of a comma-separated header list ("GET, HEAD"), trimmed.
std::vector<std::string_view> ListItems(std::string_view list) {
    // The items are views into the list, whose text must outlive them. An empty item between two
    // commas is kept as an empty view.
    std::vector<std::string_view> items;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        items.push_back(Trim(list.substr(0, comma)));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return items;
}

// Compares whole items, case included: "GET" is found in "GET, HEAD", but "get" or "HE" is not.
bool Allows(std::string_view allow, std::string_view method) {
    const std::vector<std::string_view> methods = ListItems(allow);
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

} // namespace

// Cuts at the first "?" only, so "/face.png?seed=a?b" gives "seed=a?b". The result points into
// uri.
std::string_view QueryOf(std::string_view uri) {
    const std::size_t mark = uri.find('?');
    return mark == std::string_view::npos ? std::string_view{} : uri.substr(mark + 1);
}

HttpAnswer ErrorAnswer(int status, std::string_view field, std::string_view message) {
    eng::Json body;
    body["error"] = message;
    body["field"] = field;
    // The message quotes the request (a parameter's name, the address, the parser's view of a
    // posted file), whose bytes need not be UTF-8: they are replaced rather than thrown over.
    return {status, "application/json", eng::DumpJson(body) + "\n", {{"Cache-Control", "no-store"}}};
}

std::variant<HttpAnswer, FaceOrder> Route(const HttpRequest& request, const ServiceLimits& limits) {
    const Address* address = nullptr;
    for (const Address& candidate : Addresses)
        if (candidate.path == request.path)
            address = &candidate;
    if (address == nullptr)
        return ErrorAnswer(404, "", fmt::format("no such address {}; try /face.png?seed=7", request.path));
    // The path is settled first, so an unknown address gives 404 whatever the method, and a known
    // one gives 405 with the methods it takes.
    if (!Allows(address->allow, request.method)) {
        HttpAnswer answer = ErrorAnswer(405, "", fmt::format("{} takes {}", address->path, address->allow));
        answer.headers.emplace_back("Allow", address->allow);
        return answer;
    }
    if (address->path == "/health")
        return Health();
    if (address->path == "/render")
        return DescribedPicture(request, limits);
    // Only the two picture paths get this far. A row added to Addresses needs its own branch
    // above, or it would be answered as a seeded SVG.
    return SeededPicture(request, address->path == "/face.png" ? FaceFormat::Png : FaceFormat::Svg, limits);
}

HttpAnswer Fulfil(const FaceOrder& order) {
    const FacePicture& picture = order.query.picture;
    // A described face is drawn as posted, and the query's seed and sex go unused. Otherwise the
    // picture is face 0 of the seed's batch, which ties a seed's address to the first face of its
    // batch.
    std::string bytes = DrawFace(
        order.described ? *order.described : BatchFace(order.query.seed, 0, order.query.sex), picture);
    if (bytes.empty())
        return ErrorAnswer(500, "", "the face could not be drawn");
    HttpAnswer answer{200, std::string(ContentType(picture.format)), std::move(bytes), {}};
    if (!order.etag.empty()) {
        answer.headers.emplace_back("ETag", order.etag);
        answer.headers.emplace_back("Cache-Control", std::string(PictureCaching));
    } else {
        answer.headers.emplace_back("Cache-Control", "no-store");
    }
    return answer;
}

// Hashing the version along with the query makes a new version's tags differ, so pictures cached
// from an older one are fetched again. The quotes are part of the tag, and zero padding keeps it
// at sixteen digits: a hash of 0xab ends in "00ab".
std::string PictureTag(const FaceQuery& query) {
    const std::uint64_t hash =
        SeededRandom::Fnv1a(fmt::format("{}/{}", eng::Application::Version(), CanonicalQuery(query)));
    return fmt::format("\"{:016x}\"", hash);
}

bool NoneMatchNames(std::string_view ifNoneMatch, std::string_view etag) {
    // Weak and strong tags compare alike, since "W/" is dropped on both sides while the quotes
    // stay. A "*" in the list matches whatever the tag is.
    const std::string_view opaque = etag.starts_with("W/") ? etag.substr(2) : etag;
    for (std::string_view tag : ListItems(ifNoneMatch)) {
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        if (tag == "*" || tag == opaque)
            return true;
    }
    return false;
}

} // namespace mivo
