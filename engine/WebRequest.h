#pragma once

#include "engine/PngCodec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Texture;

/// How a web request ended.
enum class WebResult : std::uint8_t {
    Success,            ///< the body arrived (and, for files and textures, was saved or decoded)
    ConnectionError,    ///< no answer: unresolvable host, refused connection, time-out, unreadable file
    ProtocolError,      ///< the server answered with an HTTP error status (400 and above)
    DataProcessingError ///< the body could not be saved or decoded
};

/// What a finished request hands to its callback.
struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    /// HTTP status of the last answer; 0 for file:// addresses and when no answer came.
    long statusCode = 0;
    /// Why the request failed; empty on success.
    std::string error;
    /// The body of in-memory and texture requests (also for HTTP error statuses).
    std::vector<std::uint8_t> body;
    /// Download requests: the file the body was saved to.
    std::filesystem::path file;
    /// Texture requests: the decoded picture.
    std::shared_ptr<Texture> texture;

    bool Ok() const { return result == WebResult::Success; }
    /// The body as text.
    std::string Text() const { return {body.begin(), body.end()}; }
};

/// Limits of one request.
struct WebRequestOptions {
    /// Longest wait for the connection to be established.
    std::chrono::milliseconds connectTimeout{10'000};
    /// Longest time the whole request may take.
    std::chrono::milliseconds totalTimeout{60'000};
    /// Redirects followed before the request fails.
    long maxRedirects = 5;
    /// Largest body taken into memory, in bytes; a longer one ends the request as a
    /// DataProcessingError. 0: no limit.
    std::size_t maxBodyBytes = 0;
    /// Texture requests: the largest picture decoded (larger ones are DataProcessingErrors).
    PngLimits textureLimits;
};

/// Identifies a request for Cancel; 0 is never a valid id.
using WebRequestId = std::uint64_t;
/// Receives the outcome of a request, exactly once, on the main thread, on a later frame than
/// the one that started it.
using WebCallback = std::function<void(WebResponse&&)>;

/// Non-blocking GET requests for http, https and file:// addresses. Transfers advance in the
/// Update phase of the running Player's frames and never block a frame; callbacks run there too.
/// Requests need a running Player: one started without it is refused (logged, no callback).
/// When the Player goes away, requests still in flight are dropped without their callbacks.
class WebRequest {
public:
    /// Fetches the body into memory.
    static WebRequestId Get(std::string url, WebCallback done, const WebRequestOptions& options = {});
    /// Fetches a PNG picture and decodes it; an undecodable body is a DataProcessingError.
    static WebRequestId GetTexture(std::string url, WebCallback done, const WebRequestOptions& options = {});
    /// Streams the body into a temporary file beside `destination` and renames it into place
    /// only when the whole body arrived with a success status; otherwise nothing is left behind
    /// and an existing file at `destination` is kept.
    static WebRequestId Download(std::string url, std::filesystem::path destination, WebCallback done,
                                 const WebRequestOptions& options = {});

    /// Stops a request; its callback is not called. False when it already ended or is unknown.
    static bool Cancel(WebRequestId id);
    /// Requests whose callbacks have not run yet.
    static std::size_t Pending();
    /// Stops every request without calling back.
    static void CancelAll();
};

} // namespace eng
