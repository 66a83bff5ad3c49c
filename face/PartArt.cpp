/*
 * Turns the text of an SVG picture into pieces that can be written into a larger document beside
 * other pictures without their class and id names colliding. Parsing splits the text at the root
 * tag and the first style block, then copies the rest of the body with a mark byte before each
 * name. Writing the shapes is then a plain replacement of marks by the caller's prefix. Style
 * rules are stored unmarked and prefixed as they are written, so shapes and rules match only when
 * both get the same prefix.
 */
#include "face/PartArt.h"

#include "engine/Log.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace mivo {

namespace {

// Where a prefix goes in the marked shapes; never part of an SVG document.
constexpr char Mark = '\x01';

// The value of attribute `name` in a start tag, or nullopt.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    // The leading blank keeps a name from matching the tail of a longer one: "width" is not found
    // in stroke-width="2".
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = tag.find('"', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return tag.substr(start, end - start);
}

std::optional<float> Number(std::optional<std::string_view> text) {
    if (!text)
        return std::nullopt;
    float value = 0;
    // Conversion stops at the first character that cannot belong to the number, so "120px" gives
    // 120.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Zero is refused too, because the rasteriser divides by the picture's size.
    if (error != std::errc() || value <= 0)
        return std::nullopt;
    return value;
}

// Copies `text` to `out`, marking the names that a document of many pictures must keep apart:
// the classes of class attributes, ids, and the references to ids.
void MarkNames(std::string_view text, std::string& out) {
    struct Opening {
        std::string_view text;
        char close;
        bool list; // a blank-separated list of names
    };
    static constexpr Opening Openings[] = {
        {" class=\"", '"', true}, {" id=\"", '"', false}, {"url(#", ')', false}, {"href=\"#", '"', false}};
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = std::string_view::npos;
        const Opening* found = nullptr;
        for (const Opening& opening : Openings) {
            const std::size_t p = text.find(opening.text, at);
            // npos is the largest value, so an opening that is absent never wins and the nearest
            // one does.
            if (p < next) {
                next = p;
                found = &opening;
            }
        }
        if (found == nullptr) {
            out.append(text.substr(at));
            return;
        }
        const std::size_t start = next + found->text.size();
        const std::size_t end = text.find(found->close, start);
        out.append(text.substr(at, start - at));
        if (end == std::string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        // A mark goes before each word of a list: class="skin line" gets one before "skin" and one
        // before "line". Other values get a single mark at their start, and an empty value gets
        // none.
        bool wordStart = true;
        for (const char c : text.substr(start, end - start)) {
            const bool blank = found->list && c == ' ';
            if (wordStart && !blank)
                out.push_back(Mark);
            wordStart = blank;
            out.push_back(c);
        }
        // Resumes at the closing character, which is copied with the next stretch of plain text.
        at = end;
    }
}

} // namespace

std::optional<PartArt> PartArt::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        eng::LogError("Face art " + file.string() + ": cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(std::move(text).str(), file.string());
}

std::optional<PartArt> PartArt::Parse(std::string text, std::string name) {
    const std::size_t root = text.find("<svg");
    const std::size_t rootEnd = root == std::string::npos ? root : text.find('>', root);
    const std::size_t close = text.rfind("</svg>");
    // A missing root leaves rootEnd at npos as well, so one test covers both cases.
    if (rootEnd == std::string::npos || close == std::string::npos || close < rootEnd) {
        eng::LogError("Face art " + name + ": not an SVG document");
        return std::nullopt;
    }
    const std::string_view tag = std::string_view(text).substr(root, rootEnd - root);
    const std::optional<float> width = Number(Attribute(tag, "width"));
    const std::optional<float> height = Number(Attribute(tag, "height"));
    const std::optional<std::string_view> viewBox = Attribute(tag, "viewBox");
    if (!width || !height || !viewBox) {
        eng::LogError("Face art " + name + ": the SVG root needs a width, a height and a viewBox");
        return std::nullopt;
    }
    PartArt art;
    art.size_ = {*width, *height};
    art.viewBox_ = std::string(*viewBox);

    std::string_view body = std::string_view(text).substr(rootEnd + 1, close - rootEnd - 1);
    const std::size_t style = body.find("<style");
    const std::size_t styleOpen = style == std::string_view::npos ? style : body.find('>', style);
    const std::size_t styleClose =
        styleOpen == std::string_view::npos ? styleOpen : body.find("</style>", styleOpen);
    if (styleClose != std::string_view::npos) {
        art.css_ = std::string(body.substr(styleOpen + 1, styleClose - styleOpen - 1));
        MarkNames(body.substr(0, style), art.shapes_);
        // Skips the 8 characters of "</style>"; the marked text joins what came before the style
        // block.
        MarkNames(body.substr(styleClose + 8), art.shapes_);
    } else {
        MarkNames(body, art.shapes_);
    }
    // Must stay last: tag, viewBox and body are views into this text.
    art.source_ = std::move(text);
    return art;
}

void PartArt::AppendShapes(std::string& out, std::string_view prefix) const {
    std::size_t at = 0;
    for (std::size_t mark = shapes_.find(Mark); mark != std::string::npos; mark = shapes_.find(Mark, at)) {
        out.append(shapes_, at, mark - at);
        out.append(prefix);
        // Steps over the mark itself, so with prefix "p3-" a marked "skin" comes out as "p3-skin".
        at = mark + 1;
    }
    out.append(shapes_, at);
}

void PartArt::AppendStyle(std::string& out, std::string_view prefix) const {
    AppendScopedCss(out, css_, prefix);
}

// Only a '.' or '#' outside braces starts a name. With "p3-", ".skin{fill:#fad3b5}" becomes
// ".p3-skin{fill:#fad3b5}", the colour's '#' being at depth 1.
void AppendScopedCss(std::string& out, std::string_view css, std::string_view prefix) {
    int depth = 0;
    for (const char c : css) {
        out.push_back(c);
        if (c == '{')
            ++depth;
        else if (c == '}' && depth > 0)
            --depth;
        else if (depth == 0 && (c == '.' || c == '#'))
            out.append(prefix);
    }
}

} // namespace mivo
