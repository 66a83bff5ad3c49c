// The requests of `mivo serve`: the input is a request as a client sends it (its request line,
// header lines, a blank line and the body), read the way the server hands it to the service:
// the method, the address split into path and query, the If-None-Match header and the body.
// Each is routed; a picture it orders is drawn, and every answer must be one a client can read.

#include "app/FaceDrawing.h"
#include "app/FaceService.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The server's own limits, small: a size beyond them is refused as a larger one would be, and
// the pictures that are drawn stay quick to draw.
constexpr mivo::ServiceLimits Limits{64, 32};

// The next line of `text`, without its line break (CR LF or LF), and the text after it.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The word of `line` before its first blank, and the rest after it.
std::string_view TakeWord(std::string_view& line) {
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    line = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    return word;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The value of the header If-None-Match among the header lines at the start of `text`, which is
// left holding the body.
std::string_view TakeIfNoneMatch(std::string_view& text) {
    std::string_view found;
    for (std::string_view line = TakeLine(text); !line.empty(); line = TakeLine(text)) {
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameName(line.substr(0, colon), "If-None-Match")) {
            found = line.substr(colon + 1);
            found.remove_prefix(std::min(found.find_first_not_of(' '), found.size()));
        }
    }
    return found;
}

// An answer a client can read: a known status, and an error as a JSON object.
bool Readable(const mivo::HttpAnswer& answer) {
    constexpr int Statuses[] = {200, 304, 400, 404, 405};
    if (std::find(std::begin(Statuses), std::end(Statuses), answer.status) == std::end(Statuses))
        return false;
    if (answer.status < 400)
        return true;
    const eng::Json body = eng::Json::parse(answer.body, nullptr, false);
    return body.is_object() && body.contains("error") && body.contains("field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    static const bool prepared = [] {
        mivo::PrepareFaceDrawing();
        return true;
    }();
    (void)prepared;
    std::string_view text = mivo::fuzz::Text(data, size);
    std::string_view requestLine = TakeLine(text);
    const std::string_view method = TakeWord(requestLine);
    const std::string_view uri = TakeWord(requestLine);
    const std::string_view ifNoneMatch = TakeIfNoneMatch(text);
    const mivo::HttpRequest request{method, uri.substr(0, uri.find('?')), mivo::QueryOf(uri), text,
                                    ifNoneMatch};
    const auto routed = mivo::Route(request, Limits);
    const auto* order = std::get_if<mivo::FaceOrder>(&routed);
    const mivo::HttpAnswer answer =
        order != nullptr ? mivo::Fulfil(*order) : std::get<mivo::HttpAnswer>(routed);
    if (!Readable(answer) || (order != nullptr && (answer.status != 200 || answer.body.empty())))
        std::abort();
    return 0;
}
