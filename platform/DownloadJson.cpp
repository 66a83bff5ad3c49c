/*
 * Starts web requests through the engine and brings their outcome back to the caller's callback.
 * The static operations find or make the component, then give the engine a response handler that
 * drops the request's id before it calls back. Accepted ids wait in running_, while answers for
 * requests that never started wait in deferred_ until Update runs them on a later frame. With no
 * scene to hold a component, the answer is parked in Orphans() until an Awake moves it to
 * deferred_.
 */
#include "platform/DownloadJson.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ResourceBundle.h"
#include "engine/Texture.h"
#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace mivo {

// Set by an Awake that finds it null and cleared when that same component is destroyed; it does
// not own the component.
DownloadJson* DownloadJson::inst = nullptr;

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters an address may hold as they are (RFC 3986 unreserved, sub-delims, ":@/?").
bool IsAddressChar(char c) {
    if (IsAlpha(c) || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

// Taking the byte as unsigned keeps both table indexes within 0 to 15 for non-ASCII text too: 0xC3
// gives "%C3", a blank gives "%20".
void AppendEscape(std::string& out, unsigned char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

// The length of the scheme (without ":"), or 0 when the text starts with none.
std::size_t SchemeLength(std::string_view url) {
    if (url.empty() || !IsAlpha(url.front()))
        return 0;
    std::size_t i = 1;
    while (i < url.size() && (IsAlpha(url[i]) || (url[i] >= '0' && url[i] <= '9') || url[i] == '+' ||
                              url[i] == '-' || url[i] == '.'))
        ++i;
    return i < url.size() && url[i] == ':' ? i : 0;
}

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool IsHttp(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

// Answers owed by requests made while no scene existed to hold the component.
std::vector<std::function<void()>>& Orphans() {
    static std::vector<std::function<void()>> calls;
    return calls;
}

} // namespace

std::optional<std::string> DownloadJson::NormaliseUrl(std::string_view url) {
    url = TrimBlanks(url);
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0)
        return std::nullopt;
    std::string out;
    out.reserve(url.size() + 16);
    for (std::size_t i = 0; i < schemeLength; ++i)
        out += static_cast<char>(url[i] >= 'A' && url[i] <= 'Z' ? url[i] - 'A' + 'a' : url[i]);
    const std::string scheme = out;
    out += ':';
    std::string_view rest = url.substr(schemeLength + 1);

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const auto end = rest.find_first_of("/?#");
        const std::string_view authority = rest.substr(0, end);
        // A blank or delimiter here makes the whole address invalid; escaping it would name a
        // different host.
        if (authority.find_first_of(" \t\r\n\"<>\\^`{|}") != std::string_view::npos)
            return std::nullopt;
        if (authority.empty() && IsHttp(scheme))
            return std::nullopt;
        out += "//";
        out += authority;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (IsHttp(scheme) && (rest.empty() || rest.front() != '/'))
            out += '/';
    } else if (IsHttp(scheme)) {
        // "http:x" names no host, so it is refused; a scheme such as "mailto" needs no "//" and
        // goes on to the escaping below.
        return std::nullopt;
    }

    bool inFragment = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        // A "%" stays only when two hex digits follow, so an address that is already escaped is
        // not escaped twice: "a%2Fb%zz" becomes "a%2Fb%25zz". The first "#" opens the fragment and
        // stays; a later one becomes "%23".
        if (c == '%' && i + 2 < rest.size() && IsHexDigit(rest[i + 1]) && IsHexDigit(rest[i + 2])) {
            out.append(rest.substr(i, 3));
            i += 2;
        } else if (c == '#' && !inFragment) {
            inFragment = true;
            out += c;
        } else if (c != '%' && IsAddressChar(c)) {
            out += c;
        } else {
            AppendEscape(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

bool DownloadJson::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The explicit length 3 brings the NUL into the set; without it the literal would end there
    // and a name with an embedded NUL would pass.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Returns the live component, else gets or adds one on "main", or on a new object when the scene
// has no "main". Null means there is no scene, and the caller must then park its answer in
// Orphans().
DownloadJson* DownloadJson::Instance() {
    if (inst)
        return inst;
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) {
        eng::LogWarning("DownloadJson: no scene to run requests on; the first component made answers empty");
        return nullptr;
    }
    eng::GameObject* host = scene->Find("main");
    if (!host)
        host = &scene->CreateObject("DownloadJson");
    return &host->GetAddComponent<DownloadJson>();
}

void DownloadJson::Awake() {
    if (!inst)
        inst = this;
    // The exchange empties the shared list before the answers are queued, so a component created
    // later cannot give them a second time.
    for (auto& call : std::exchange(Orphans(), {}))
        Defer(std::move(call));
}

// The response handlers hold a raw pointer to this component, so its requests are cancelled before
// it goes. A component that is not the registered one leaves inst alone.
void DownloadJson::OnDestroy() {
    for (const eng::WebRequestId id : running_)
        eng::WebRequest::Cancel(id);
    running_.clear();
    deferred_.clear();
    if (inst == this)
        inst = nullptr;
}

void DownloadJson::Update() {
    const std::int64_t frame = eng::Time::frameCount();
    // The search starts afresh after each call, because a callback may start a request that grows
    // deferred_ and invalidates the iterators. Entries stamped with the current frame are passed
    // over, so a callback that keeps deferring new work cannot hold the loop: one deferred in
    // frame 7 runs in frame 8 at the earliest.
    for (;;) {
        auto it =
            std::find_if(deferred_.begin(), deferred_.end(), [frame](auto& d) { return d.frame < frame; });
        if (it == deferred_.end())
            return;
        // The call is moved out and its entry erased before it runs, so changes it makes to
        // deferred_ cannot touch the function being executed.
        auto call = std::move(it->call);
        deferred_.erase(it);
        eng::CallGuarded("DownloadJson callback", call);
    }
}

void DownloadJson::Track(eng::WebRequestId id, std::function<void()> refused) {
    // Id 0 means the engine did not start the request, so no response will come and the refusal
    // answers instead.
    if (id != 0)
        running_.push_back(id);
    else
        Defer(std::move(refused));
}

void DownloadJson::Untrack(eng::WebRequestId id) {
    std::erase(running_, id);
}

void DownloadJson::Defer(std::function<void()> call) {
    deferred_.push_back({eng::Time::frameCount(), std::move(call)});
}

void DownloadJson::DownJson(const std::string& url, TextCallback fun, const std::string& name) {
    // Holds its own copy of the callback, since the original is moved into the response handler
    // before Track may need this one.
    auto empty = [fun] {
        if (fun)
            fun({});
    };
    DownloadJson* self = Instance();
    if (!self) {
        Orphans().push_back(empty);
        return;
    }
    // The handler is built before the engine returns the id, so both share this cell; the handler
    // reads it when the response arrives, by which time the id has been stored.
    auto id = std::make_shared<eng::WebRequestId>(0);

    if (name.empty()) {
        const auto address = NormaliseUrl(url);
        if (!address) {
            eng::LogError("DownJson: not an absolute address: " + url);
            self->Defer(empty);
            return;
        }
        *id = eng::WebRequest::Get(*address, [self, id, fun = std::move(fun)](eng::WebResponse&& response) {
            self->Untrack(*id);
            if (fun)
                fun(response.Ok() ? response.Text() : std::string());
        });
        self->Track(*id, empty);
        return;
    }

    // The name becomes a path in the data folder; anything but a plain file name could write
    // elsewhere, so it is refused.
    if (!IsPlainFileName(name)) {
        eng::LogError("DownJson: refused to save a download as \"" + name + "\": not a plain file name");
        self->Defer(empty);
        return;
    }
    // Unlike the text branch above, this one passes the address on as given, without NormaliseUrl.
    const auto destination = eng::Application::DataPath() / name;
    auto done = [self, id, fun = std::move(fun)](eng::WebResponse&& response) {
        self->Untrack(*id);
        if (fun)
            fun(response.Ok() ? std::string(Saved) : std::string());
    };
    *id = eng::WebRequest::Download(url, destination, std::move(done));
    self->Track(*id, empty);
}

void DownloadJson::DownImg(const std::string& url, TextureCallback fun,
                           const eng::WebRequestOptions& options) {
    auto none = [fun] {
        if (fun)
            fun(nullptr);
    };
    DownloadJson* self = Instance();
    if (!self) {
        Orphans().push_back(none);
        return;
    }
    // Only the presence of a scheme is checked here; the engine receives the address as the caller
    // wrote it.
    if (SchemeLength(TrimBlanks(url)) == 0) {
        eng::LogError("DownImg: not an absolute address: " + url);
        self->Defer(none);
        return;
    }
    auto id = std::make_shared<eng::WebRequestId>(0);
    *id = eng::WebRequest::GetTexture(
        url,
        [self, id, fun = std::move(fun)](eng::WebResponse&& response) {
            self->Untrack(*id);
            if (fun)
                fun(response.Ok() ? std::move(response.texture) : nullptr);
        },
        options);
    self->Track(*id, none);
}

void DownloadJson::LoadABJson(const std::string& url, TextCallback fun, const std::string&) {
    auto empty = [fun] {
        if (fun)
            fun({});
    };
    DownloadJson* self = Instance();
    if (!self) {
        Orphans().push_back(empty);
        return;
    }
    auto id = std::make_shared<eng::WebRequestId>(0);
    *id = eng::WebRequest::Get(url, [self, id, fun = std::move(fun), url](eng::WebResponse&& response) {
        self->Untrack(*id);
        std::string text;
        // A failed request goes straight to the empty answer, while a body that does not parse, or
        // a bundle without a text entry, is logged first. An entry that exists but is empty gives
        // the same empty answer with no warning.
        if (response.Ok()) {
            std::string why;
            if (auto bundle = eng::ResourceBundle::Parse(response.body, &why)) {
                text = bundle->FirstText().value_or(std::string());
                if (!bundle->FirstText())
                    eng::LogWarning("LoadABJson: the bundle " + url + " holds no text");
            } else {
                eng::LogError("LoadABJson: " + url + " is not a resource bundle: " + why);
            }
        }
        if (fun)
            fun(text);
    });
    self->Track(*id, empty);
}

} // namespace mivo
