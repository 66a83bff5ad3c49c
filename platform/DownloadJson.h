#pragma once

#include "engine/Scene.h"
#include "engine/WebRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Texture;
}

namespace mivo {

/// The app's one way to make web requests. Every operation returns at once; its callback runs
/// exactly once, on the main thread, on a later frame: with an empty answer when the request
/// cannot even start (no running player to carry it, or no scene yet: the answer then comes
/// from the first component created). Requests are neither limited nor retried and finish in
/// any order. The component lives on "main" for the whole run (the app adds it at start-up; a
/// scene without one gets one on its first request); destroying it drops the requests still
/// in flight without calling back.
class DownloadJson : public eng::Component {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using TextureCallback = std::function<void(std::shared_ptr<eng::Texture>)>;

    /// The text a file download hands back once the body is saved.
    static constexpr std::string_view Saved = "11";

    /// The live component, or null before the first one was created.
    static DownloadJson* inst;

    /// With an empty `name`: fetches the address (normalised, see NormaliseUrl) and calls back
    /// with the response text, or an empty text on a network error or an HTTP error status.
    /// With a `name`: saves the body as the file `name` of the data folder and calls back with
    /// "11"; on any failure (network, HTTP error status, disk) it calls back with an empty text
    /// and leaves an existing file of that name as it was. A name that is not a plain file name
    /// (empty, ".", "..", or with a path separator) is refused: empty callback, error logged.
    static void DownJson(const std::string& url, TextCallback fun, const std::string& name = {});
    /// Fetches a PNG picture; calls back with the texture, or null on any failure, a body or a
    /// picture beyond the limits of `options` included.
    static void DownImg(const std::string& url, TextureCallback fun,
                        const eng::WebRequestOptions& options = {});
    /// Fetches a resource bundle and calls back with the text of its first text entry, or an
    /// empty text on failure. `name` is not used.
    static void LoadABJson(const std::string& url, TextCallback fun, const std::string& name = {});

    /// The absolute form of an address: scheme in lower case, an empty http(s) path made "/",
    /// and every character outside the address alphabet (blanks, non-ASCII text, quotes, "|",
    /// a "%" that starts no escape...) percent-encoded; escapes already present are kept.
    /// nullopt when the text is not an absolute address.
    static std::optional<std::string> NormaliseUrl(std::string_view url);
    /// True for a name that stays inside the folder it is joined to.
    static bool IsPlainFileName(std::string_view name);

    /// Requests started through this component that have not called back yet.
    std::size_t Running() const { return running_.size() + deferred_.size(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Deferred {
        std::int64_t frame;
        std::function<void()> call;
    };
    static DownloadJson* Instance();
    // Keeps a started request, or answers with `refused` on a later frame when the engine
    // would not start it.
    void Track(eng::WebRequestId id, std::function<void()> refused);
    void Untrack(eng::WebRequestId id);
    // Calls back on a later frame for requests that fail before anything is sent.
    void Defer(std::function<void()> call);

    std::vector<eng::WebRequestId> running_;
    std::vector<Deferred> deferred_;
};

} // namespace mivo
