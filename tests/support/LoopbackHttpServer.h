#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace mivo::test {

/// What the server answers to one request.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    /// When set, the server records the request and then holds the connection open without a
    /// word until it is destroyed: an endpoint that never answers. Connections after it wait
    /// unread, since the server serves one at a time.
    bool neverAnswer = false;
};

/// A small HTTP/1.1 server for tests, listening on 127.0.0.1 at a port the system picks. It
/// serves GET requests from its own thread, one connection at a time, by exact path (the
/// target without its query); unknown paths get 404. Every request target is recorded exactly
/// as it arrived on the wire, so tests can check how an address was encoded.
///
///   LoopbackHttpServer server;
///   server.Route("/hello", {200, "hi"});
///   eng::WebRequest::Get(server.Url("/hello"), ...);
class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& target)>;

    LoopbackHttpServer();
    /// Stops serving and closes the port.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Answers requests for `path` with a fixed reply.
    void Route(std::string path, HttpReply reply);
    /// Answers requests for `path` with whatever the handler returns (it runs on the server's
    /// thread and receives the raw target).
    void Route(std::string path, Handler handler);

    int Port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by `target`.
    std::string Url(std::string_view target) const;
    /// Raw request targets received so far, in order.
    std::vector<std::string> Targets() const;
    /// Waits until at least `count` requests were received, for requests sent by another
    /// process that has finished; gives up after `limit` so that a lost request fails the test
    /// instead of hanging it. True when they arrived.
    bool WaitForTargets(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) const;

private:
    void Serve();
    void Handle(int connection);

    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::map<std::string, Handler> routes_;
    std::vector<std::string> targets_;
    std::thread thread_;
};

} // namespace mivo::test
