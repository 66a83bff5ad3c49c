#pragma once

#include "app/FaceQuery.h"
#include "face/SaveInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace mivo {

/// What the service allows a request.
struct ServiceLimits {
    /// The largest side of a picture, in pixels.
    int maxSize = 1024;
    /// The side of a picture whose request names none.
    int defaultSize = 256;
};

/// One request as the service reads it; the views live as long as the request.
struct HttpRequest {
    std::string_view method;
    std::string_view path;
    std::string_view query;
    std::string_view body;
    /// The If-None-Match header; empty when the request has none.
    std::string_view ifNoneMatch;
};

/// One answer: status, type and body, and the headers beside the type.
struct HttpAnswer {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A picture a request asks to have drawn, the work of a drawing thread.
struct FaceOrder {
    FaceQuery query;
    /// The posted face; unset for the random face of the query's seed.
    std::optional<SaveInfo> described;
    /// The picture's entity tag; empty for a posted face, whose answer is not cached.
    std::string etag;
};

/// The query of an address as the client sent it ("seed=7" of "/face.png?seed=7"): what follows
/// its first '?', empty when it has none.
std::string_view QueryOf(std::string_view uri);

/// An answer with a JSON error body: {"error": message, "field": field}.
HttpAnswer ErrorAnswer(int status, std::string_view field, std::string_view message);

/// The answer to a request that needs no drawing, or the picture to draw for it:
/// GET or HEAD /face.png and /face.svg with a seeded query, POST /render with a face file as the
/// body, GET /health. Bad input is answered 400 with what is wrong, an unknown address 404, a
/// wrong method 405; a picture the client holds (If-None-Match) 304.
std::variant<HttpAnswer, FaceOrder> Route(const HttpRequest& request, const ServiceLimits& limits);

/// Draws the ordered picture and answers with it (500 when it could not be drawn).
HttpAnswer Fulfil(const FaceOrder& order);

/// The strong entity tag of the picture a canonical query names, in this version of the app.
std::string PictureTag(const FaceQuery& query);
/// True when an If-None-Match header names the tag (or is "*"); tags compare weakly, as the
/// header asks.
bool NoneMatchNames(std::string_view ifNoneMatch, std::string_view etag);

} // namespace mivo
