/*
 * Checks the face service without a network: Route turns a request into either a finished
 * HttpAnswer or a FaceOrder, and Fulfil draws an order into an answer. Errors, the health check
 * and "not modified" replies are settled in Route, so they cost no drawing. The tag is already
 * part of the order, which lets Route compare it with the caller's before any picture exists.
 */
#include "app/FaceService.h"

#include "engine/Json.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

// The request has an empty body and the default limits; without a third argument it carries no tag
// to compare.
std::variant<HttpAnswer, FaceOrder> Get(std::string_view path, std::string_view query,
                                        std::string_view ifNoneMatch = {}) {
    return Route({"GET", path, query, {}, ifNoneMatch}, ServiceLimits{});
}

// Returns the value of the first header whose name matches exactly, case included. A missing
// header gives an empty string, which the Allow check below relies on.
std::string Header(const HttpAnswer& answer, std::string_view name) {
    for (const auto& [key, value] : answer.headers)
        if (key == name)
            return value;
    return {};
}

TEST(FaceService, AnswersBadRequestsWithAJsonErrorNamingTheField) {
    struct Case {
        std::string_view method, path, query, body;
        int status;
        std::string_view field;
    };
    // A wrong value is a 400 that names its field, an unknown address a 404, and a known address
    // with the wrong method a 405. Posting "seed=7" to /face.png is therefore a 405, although its
    // query is fine.
    const Case cases[] = {
        {"GET", "/face.png", "seed=7&size=99999", "", 400, "size"},
        {"GET", "/face.svg", "size=64", "", 400, "seed"},
        {"HEAD", "/face.png", "seed=7&sex=q", "", 400, "sex"},
        {"POST", "/render", "size=3", "{}", 400, "size"},
        {"GET", "/faces.png", "seed=7", "", 404, ""},
        {"GET", "/", "", "", 404, ""},
        {"POST", "/face.png", "seed=7", "", 405, ""},
        {"DELETE", "/health", "", "", 405, ""},
        {"GET", "/render", "", "", 405, ""},
        // Bytes that are not UTF-8 (an escape in the query, the address, a posted file) are
        // answered in valid JSON, replaced by U+FFFD where they are quoted.
        {"GET", "/face.png", "seed=7&%FF=1", "", 400, "\xEF\xBF\xBD"},
        {"GET", "/face\xC3.png", "seed=7", "", 404, ""},
        {"POST", "/render", "", "\"\xFF", 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::string(c.path) + "?" + std::string(c.query));
        const auto routed = Route({c.method, c.path, c.query, c.body, {}}, ServiceLimits{});
        ASSERT_TRUE(std::holds_alternative<HttpAnswer>(routed));
        const HttpAnswer& answer = std::get<HttpAnswer>(routed);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, "application/json");
        const eng::Json body = eng::Json::parse(answer.body);
        EXPECT_EQ(body.at("field"), c.field);
        EXPECT_FALSE(body.at("error").get<std::string>().empty());
        // Allow has to be there for a 405 and absent for any other status: both sides are true
        // together or false together.
        EXPECT_EQ(Header(answer, "Allow").empty(), c.status != 405);
    }
}

TEST(FaceService, TagsEachPictureByWhatItShowsAndAnswersAKnownTagWithNotModified) {
    const auto order = std::get<FaceOrder>(Get("/face.png", "seed=7&size=256"));
    EXPECT_EQ(order.query.seed, 7u);
    // Another order and a default written out leave the tag alone, while the next two lines show
    // that format and size change it.
    EXPECT_EQ(order.etag, std::get<FaceOrder>(Get("/face.png", "size=256&seed=7&sex=any")).etag);
    EXPECT_NE(order.etag, std::get<FaceOrder>(Get("/face.svg", "seed=7&size=256")).etag);
    EXPECT_NE(order.etag, std::get<FaceOrder>(Get("/face.png", "seed=7&size=128")).etag);
    ASSERT_EQ(order.etag.front(), '"') << "a strong tag";

    // The header forms that must match are the tag alone, the tag in a list, the tag marked weak
    // with "W/", and "*", which matches any tag.
    for (const std::string& header :
         {order.etag, "\"other\", " + order.etag, "W/" + order.etag, std::string("*")}) {
        SCOPED_TRACE(header);
        const auto routed = Get("/face.png", "seed=7&size=256", header);
        ASSERT_TRUE(std::holds_alternative<HttpAnswer>(routed));
        const HttpAnswer& answer = std::get<HttpAnswer>(routed);
        EXPECT_EQ(answer.status, 304);
        EXPECT_EQ(Header(answer, "ETag"), order.etag);
        EXPECT_TRUE(answer.body.empty());
    }
    // A tag that does not match leads to an order as usual, so the picture gets drawn.
    EXPECT_TRUE(std::holds_alternative<FaceOrder>(Get("/face.png", "seed=7&size=256", "\"other\"")));
}

TEST(FaceService, AnswersHealthWithoutDrawing) {
    const auto routed = Get("/health", "");
    ASSERT_TRUE(std::holds_alternative<HttpAnswer>(routed));
    EXPECT_EQ(std::get<HttpAnswer>(routed).status, 200);
    EXPECT_EQ(eng::Json::parse(std::get<HttpAnswer>(routed).body).at("status"), "ok");
}

TEST(FaceService, DrawsTheOrderedPictureWithItsCacheHeaders) {
    const auto order = std::get<FaceOrder>(Get("/face.png", "seed=7&size=64"));
    const HttpAnswer answer = Fulfil(order);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "image/png");
    // The first byte of a PNG file is not a letter; the three after it spell "PNG".
    EXPECT_EQ(answer.body.substr(1, 3), "PNG");
    EXPECT_EQ(Header(answer, "ETag"), order.etag);
    EXPECT_NE(Header(answer, "Cache-Control").find("max-age="), std::string::npos);
    // The tag is fixed before drawing, so it holds only if drawing the same order again gives the
    // same bytes.
    EXPECT_EQ(Fulfil(order).body, answer.body) << "the same query is the same picture";
}

} // namespace
} // namespace mivo
