/*
 * Runs HTTP and file transfers without blocking, on one libcurl multi handle that is advanced once
 * per frame from a step in the current player's Update phase. A public call creates a transfer,
 * configures its curl handle and queues it; the frame step then lets curl move data, turns
 * completed transfers into responses and hands those to their callbacks. Failures before curl gets
 * going take the same route, so callers learn of them through the callback too. The shared state
 * is a single function-local service without locks, so calls must come from the thread that runs
 * the frames.
 */
#include "engine/WebRequest.h"

#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "engine/Time.h"

#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <exception>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>

#ifndef MIVO_VERSION
// Must be a string literal, because it is joined to the user agent by literal concatenation:
// "Mivo/" "0" gives "Mivo/0".
#define MIVO_VERSION "0"
#endif

namespace eng {

namespace {

// Selects the curl write function in Begin and what Finish does with the received body.
enum class BodyTarget : std::uint8_t { Memory, File, Texture };

// One request from Start until its callback or its removal. Curl keeps raw pointers to this object
// and to its errorBuffer, so it must stay at one address for as long as easy is set.
struct Transfer {
    WebRequestId id = 0;
    BodyTarget target = BodyTarget::Memory;
    std::string url;
    WebCallback done;
    std::int64_t startFrame = 0;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<std::uint8_t> body;
    std::size_t maxBodyBytes = 0;
    PngLimits textureLimits;
    std::filesystem::path destination;
    std::filesystem::path temp;
    std::FILE* out = nullptr;
    // This flag and bodyTooLong record why a write function stopped the transfer. Curl reports the
    // same write error for both, so Finish needs them to choose the message.
    bool writeFailed = false;
    bool bodyTooLong = false;
    // Set by Finish or FailAtStart, and the mark Deliver looks for. A transfer that never got a
    // curl handle can therefore still be delivered.
    bool finished = false;
    WebResponse response;
};

// Appends a chunk unless the total would pass the limit. With a limit of 10 and 8 bytes held, a
// chunk of 2 is accepted (10 is not above 10), while a chunk of 3 is refused whole. The 8 bytes
// stay in body and still reach the response.
std::size_t WriteToMemory(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->maxBodyBytes != 0 && transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->bodyTooLong = true;
        return 0; // makes curl abort the transfer with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (std::fwrite(data, 1, bytes, transfer->out) != bytes) {
        transfer->writeFailed = true;
        return 0; // makes curl abort the transfer with a write error
    }
    return bytes;
}

// Closes a temporary download file, making sure its bytes reached the disk before the rename
// that publishes it.
bool CloseTemp(Transfer& transfer, bool keep) {
    // With no open file there is nothing to discard, which counts as success, but also nothing to
    // keep, which counts as failure.
    if (!transfer.out)
        return !keep;
    // The order matters: fflush hands the stdio buffer to the system, and only then can fsync
    // force those bytes to disk. A file about to be deleted skips the sync.
    bool ok = std::fflush(transfer.out) == 0;
    if (keep && ok)
        ok = ::fsync(fileno(transfer.out)) == 0;
    // fclose stands on the left of && so that the file is closed even when an earlier step failed.
    ok = std::fclose(transfer.out) == 0 && ok;
    transfer.out = nullptr;
    return ok;
}

// An empty temp path means that this transfer owns no file on disk. Removal errors are ignored,
// since callers are already discarding the download.
void RemoveTemp(Transfer& transfer) {
    if (transfer.temp.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(transfer.temp, ignored);
    transfer.temp.clear();
}

class Service {
public:
    Service() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    // Easy handles have to leave the multi handle before it is cleaned up, and global cleanup
    // comes last.
    ~Service() {
        DropAll();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    WebRequestId Start(BodyTarget target, std::string url, std::filesystem::path destination,
                       WebCallback done, const WebRequestOptions& options) {
        if (!Attach()) {
            LogWarning("web request refused: no frame loop is running to complete it: " + url);
            return 0;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->id = nextId_++;
        transfer->target = target;
        transfer->url = std::move(url);
        transfer->done = std::move(done);
        transfer->destination = std::move(destination);
        transfer->maxBodyBytes = options.maxBodyBytes;
        transfer->textureLimits = options.textureLimits;
        transfer->startFrame = Time::frameCount();
        const WebRequestId id = transfer->id;
        // Begin reports no failure here: it marks the transfer finished, and the caller still gets
        // a non-zero id. Moving the unique_ptr into the list afterwards leaves the Transfer at the
        // address curl was given.
        Begin(*transfer, options);
        transfers_.push_back(std::move(transfer));
        return id;
    }

    // Also catches a transfer that has finished but is still waiting for delivery; its callback is
    // then not run.
    bool Cancel(WebRequestId id) {
        DropIfDetached();
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](auto& t) { return t->id == id; });
        if (it == transfers_.end())
            return false;
        Release(**it);
        transfers_.erase(it);
        return true;
    }

    std::size_t Pending() {
        DropIfDetached();
        return transfers_.size();
    }

    void DropAll() {
        for (auto& transfer : transfers_)
            Release(*transfer);
        transfers_.clear();
    }

private:
    // Hooks the pump into the running player's Update phase. When that player is destroyed
    // its steps go with it, and we know that transfers started under it can never be delivered.
    bool Attach() {
        Player* player = Player::Current();
        if (!player)
            return false;
        // The address alone would not do, because a new player may be allocated where a destroyed
        // one was. The observer tells the two apart.
        if (!attachment_.Expired() && player_ == player)
            return true;
        if (!attachment_.Expired())
            player_->RemoveStep(stepHandle_);
        // Transfers belonging to the previous player end here without callbacks. Start calls
        // Attach before it creates its own transfer, so the new request is not among them.
        DropAll();
        attachment_ = player->Watch();
        player_ = player;
        stepHandle_ = player->AddStep(FramePhase::Update, [this] { Pump(); });
        return true;
    }

    // Nothing pumps once the player is gone, so its leftovers are cleared when Cancel or Pending
    // is next called.
    void DropIfDetached() {
        if (attachment_.Expired() && !transfers_.empty())
            DropAll();
    }

    void Begin(Transfer& transfer, const WebRequestOptions& options) {
        if (transfer.target == BodyTarget::File && !OpenTemp(transfer))
            return;
        transfer.easy = curl_easy_init();
        if (!transfer.easy) {
            FailAtStart(transfer, WebResult::ConnectionError, "could not create a transfer");
            return;
        }
        CURL* easy = transfer.easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the list above: a redirect may lead to http or https but not to file, so a
        // web answer cannot turn into a read of a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mivo/" MIVO_VERSION);
        if (transfer.target == BodyTarget::File) {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFile);
        } else {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToMemory);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer.easy = nullptr;
            FailAtStart(transfer, WebResult::ConnectionError, "could not start the transfer");
        }
    }

    bool OpenTemp(Transfer& transfer) {
        const auto folder = transfer.destination.parent_path();
        // The process id and the transfer id keep parallel downloads to one destination apart. For
        // "out/a.png", process 42 and transfer 7 this gives "out/.a.png.42-7.part".
        const std::string stem = "." + transfer.destination.filename().string() + "." +
                                 std::to_string(::getpid()) + "-" + std::to_string(transfer.id) + ".part";
        transfer.temp = folder.empty() ? std::filesystem::path(stem) : folder / stem;
        // "x": never reuse a file someone else created under that name.
        transfer.out = std::fopen(transfer.temp.c_str(), "wbx");
        if (!transfer.out) {
            // errno is read first, before another call can overwrite it.
            const std::string reason = std::error_code(errno, std::generic_category()).message();
            // The file was not created by this transfer, so the path is forgotten; otherwise
            // RemoveTemp would delete a file that belongs to someone else.
            transfer.temp.clear();
            FailAtStart(transfer, WebResult::DataProcessingError,
                        "cannot write into " + folder.string() + ": " + reason);
            return false;
        }
        return true;
    }

    static void FailAtStart(Transfer& transfer, WebResult result, std::string error) {
        transfer.response.result = result;
        transfer.response.error = std::move(error);
        transfer.finished = true;
    }

    void Pump() {
        if (transfers_.empty())
            return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is copied into the argument before Finish runs, because removing the
            // handle there invalidates message.
            if (transfer)
                Finish(*transfer, message->data.result);
        }
        // Runs even when curl reported nothing, since transfers that failed at the start or
        // finished in their starting frame may be waiting.
        Deliver();
    }

    // Ends the curl side first, reading the status while the handle still exists, then settles the
    // result, then processes the body according to the target.
    void Finish(Transfer& transfer, CURLcode code) {
        WebResponse& response = transfer.response;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        transfer.finished = true;

        if (code != CURLE_OK && transfer.bodyTooLong) {
            response.result = WebResult::DataProcessingError;
            response.error =
                "the body is longer than the " + std::to_string(transfer.maxBodyBytes) + " bytes allowed";
        } else if (code != CURLE_OK) {
            response.result =
                transfer.writeFailed ? WebResult::DataProcessingError : WebResult::ConnectionError;
            response.error = transfer.writeFailed      ? "could not write the downloaded body"
                             : transfer.errorBuffer[0] ? std::string(transfer.errorBuffer)
                                                       : std::string(curl_easy_strerror(code));
        } else if (response.statusCode >= 400) {
            // Curl treats an answer such as 404 as a completed transfer, so the status has to be
            // checked separately. The body is kept for memory and texture requests, but no picture
            // is decoded from it.
            response.result = WebResult::ProtocolError;
            response.error = "HTTP status " + std::to_string(response.statusCode);
        } else {
            response.result = WebResult::Success;
        }

        switch (transfer.target) {
        case BodyTarget::Memory:
            response.body = std::move(transfer.body);
            break;
        case BodyTarget::Texture:
            response.body = std::move(transfer.body);
            if (response.Ok()) {
                std::string why;
                if (auto texture = PngCodec::Decode(response.body, &why, transfer.textureLimits)) {
                    response.texture = std::make_shared<Texture>(std::move(*texture));
                } else {
                    response.result = WebResult::DataProcessingError;
                    response.error = "not a readable picture: " + why;
                }
            }
            break;
        case BodyTarget::File:
            PublishDownload(transfer);
            break;
        }
    }

    // Anything but success discards the temporary file and leaves the destination untouched.
    static void PublishDownload(Transfer& transfer) {
        WebResponse& response = transfer.response;
        const bool keep = response.Ok();
        const bool closed = CloseTemp(transfer, keep);
        if (!keep) {
            RemoveTemp(transfer);
            return;
        }
        std::error_code ec;
        // Both paths share a folder, so the rename stays within one file system and replaces an
        // existing destination in a single step.
        if (closed)
            std::filesystem::rename(transfer.temp, transfer.destination, ec);
        if (!closed || ec) {
            response.result = WebResult::DataProcessingError;
            response.error = "could not save " + transfer.destination.string() +
                             (ec ? ": " + ec.message() : std::string());
            RemoveTemp(transfer);
            return;
        }
        transfer.temp.clear();
        response.file = transfer.destination;
    }

    // Hands finished transfers to their callbacks, one at a time and in start order, so that a
    // callback may start or cancel requests freely. A transfer finished in the frame that
    // started it waits for the next frame.
    void Deliver() {
        // A request started and finished in frame 10 fails the test 10 < 10 and is delivered in
        // frame 11. Requests started by a callback wait likewise, which lets the loop end.
        const std::int64_t frame = Time::frameCount();
        for (;;) {
            auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [frame](auto& t) { return t->finished && t->startFrame < frame; });
            if (it == transfers_.end())
                return;
            // Taken out of the list before the callback runs, so Pending no longer counts it and
            // Cancel no longer finds it. The search then restarts, as the callback may have
            // changed the list.
            std::unique_ptr<Transfer> transfer = std::move(*it);
            transfers_.erase(it);
            if (transfer->response.result != WebResult::Success)
                LogWarning("web request failed: " + transfer->url + ": " + transfer->response.error);
            if (!transfer->done)
                continue;
            // An exception is logged here so that it neither leaves the frame step nor holds up
            // the remaining deliveries.
            try {
                transfer->done(std::move(transfer->response));
            } catch (const std::exception& e) {
                LogStream::Write(LogKind::Exception, std::string("web request callback threw: ") + e.what());
            } catch (...) {
                LogStream::Write(LogKind::Exception, "web request callback threw");
            }
        }
    }

    // The curl handle goes first, so that curl cannot write to a file that is already closed.
    void Release(Transfer& transfer) {
        if (transfer.easy) {
            curl_multi_remove_handle(multi_, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        CloseTemp(transfer, false);
        RemoveTemp(transfer);
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    // The player the pump step is attached to.
    Lifetime::Observer attachment_;
    Player* player_ = nullptr;
    int stepHandle_ = 0;
    WebRequestId nextId_ = 1;
};

Service& Instance() {
    static Service service;
    return service;
}

} // namespace

WebRequestId WebRequest::Get(std::string url, WebCallback done, const WebRequestOptions& options) {
    return Instance().Start(BodyTarget::Memory, std::move(url), {}, std::move(done), options);
}

WebRequestId WebRequest::GetTexture(std::string url, WebCallback done, const WebRequestOptions& options) {
    return Instance().Start(BodyTarget::Texture, std::move(url), {}, std::move(done), options);
}

WebRequestId WebRequest::Download(std::string url, std::filesystem::path destination, WebCallback done,
                                  const WebRequestOptions& options) {
    return Instance().Start(BodyTarget::File, std::move(url), std::move(destination), std::move(done),
                            options);
}

bool WebRequest::Cancel(WebRequestId id) {
    return Instance().Cancel(id);
}

std::size_t WebRequest::Pending() {
    return Instance().Pending();
}

void WebRequest::CancelAll() {
    Instance().DropAll();
}

} // namespace eng
