#include "app/FaceServer.h"

#include "app/FaceDrawing.h"
#include "face/FaceRenderer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <fmt/format.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <pthread.h>
#include <thread>

namespace mivo {

namespace {

// Connections at once; beyond them the library refuses new ones until some close.
constexpr unsigned ConnectionLimit = 4096;
// A connection that sends nothing for this long is closed, so idle or slow clients cannot hold
// the server's connections.
constexpr unsigned IdleSeconds = 30;
// Room for a request's line and headers; a longer one is answered 431 or 414 by the library.
constexpr std::size_t HeaderRoom = std::size_t{16} * 1024;
// The part rasters a server keeps: with the connections and the drawing threads' pictures it
// stays within 300 MB, what a replica is given (deploy/k8s.yaml).
constexpr std::size_t RasterBudget = std::size_t{160} << 20;

// One request while it is read, drawn for and answered.
struct Exchange {
    // The address as the client sent it, query included.
    std::string uri;
    std::string body;
    bool headersSeen = false;
    bool bodyTooLarge = false;
    // Set by the drawing thread before it resumes the connection.
    std::optional<HttpAnswer> answer;
};

MHD_Result Send(MHD_Connection* connection, HttpAnswer answer) {
    auto* body = new std::string(std::move(answer.body));
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        body->size(), body->data(), [](void* owned) { delete static_cast<std::string*>(owned); }, body);
    if (response == nullptr) {
        delete body;
        return MHD_NO;
    }
    if (!answer.contentType.empty())
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

// The declared body length, when the request declares one.
std::optional<std::size_t> DeclaredLength(MHD_Connection* connection) {
    const char* length =
        MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length == nullptr)
        return std::nullopt;
    return static_cast<std::size_t>(std::strtoull(length, nullptr, 10));
}

bool FillAddress(const ServeOptions& options, sockaddr_storage& address, bool& ipv6) {
    std::memset(&address, 0, sizeof address);
    const auto port = htons(static_cast<std::uint16_t>(options.port));
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, options.address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = port;
        ipv6 = false;
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, options.address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = port;
        ipv6 = true;
        return true;
    }
    return false;
}

} // namespace

// The library's callbacks, with the signatures it calls them by.
struct FaceServerCallbacks {
    static void* OnUri(void* /*self*/, const char* uri, MHD_Connection* /*connection*/) {
        auto* exchange = new Exchange;
        exchange->uri = uri;
        return exchange;
    }

    static void OnCompleted(void* /*self*/, MHD_Connection* /*connection*/, void** slot,
                            MHD_RequestTerminationCode /*reason*/) {
        delete static_cast<Exchange*>(*slot);
        *slot = nullptr;
    }

    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* /*version*/, const char* upload, std::size_t* uploadSize,
                                void** slot) {
        auto& server = *static_cast<FaceServer*>(self);
        auto& exchange = *static_cast<Exchange*>(*slot);
        if (exchange.answer)
            return Send(connection, *std::move(exchange.answer));
        if (!exchange.headersSeen) {
            // The first call brings the headers only: a body announced too large is refused
            // before it is read.
            exchange.headersSeen = true;
            if (DeclaredLength(connection).value_or(0) > server.options_.maxBody)
                return Send(connection, TooLarge(server.options_.maxBody));
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            if (exchange.body.size() + *uploadSize > server.options_.maxBody)
                exchange.bodyTooLarge = true;
            else
                exchange.body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange.bodyTooLarge)
            return Send(connection, TooLarge(server.options_.maxBody));

        const char* ifNoneMatch =
            MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
        const HttpRequest request{method, url, QueryOf(exchange.uri), exchange.body,
                                  ifNoneMatch != nullptr ? ifNoneMatch : ""};
        auto routed = Route(request, server.options_.limits);
        if (auto* answer = std::get_if<HttpAnswer>(&routed))
            return Send(connection, std::move(*answer));
        Order(server, connection, exchange, std::get<FaceOrder>(std::move(routed)));
        return MHD_YES;
    }

    // Hands the picture to a drawing thread; the connection waits, holding no thread, until the
    // answer is there. A full queue is answered at once.
    static void Order(FaceServer& server, MHD_Connection* connection, Exchange& exchange, FaceOrder order) {
        MHD_suspend_connection(connection);
        WorkQueue::Job job = [connection, &exchange, order = std::move(order)] {
            exchange.answer = Fulfil(order);
            MHD_resume_connection(connection);
        };
        if (!server.drawing_.TryPush(job)) {
            HttpAnswer busy = ErrorAnswer(503, "", "the server is busy; try again in a moment");
            busy.headers.emplace_back("Retry-After", "1");
            exchange.answer = std::move(busy);
            MHD_resume_connection(connection);
        }
    }

    static HttpAnswer TooLarge(std::size_t limit) {
        return ErrorAnswer(413, "", fmt::format("the body is larger than {} bytes", limit));
    }
};

void FaceServer::DaemonDeleter::operator()(MHD_Daemon* daemon) const {
    MHD_stop_daemon(daemon);
}

FaceServer::FaceServer(const ServeOptions& options, int threads)
    : options_(options), threads_(threads), drawing_(threads, options.queue) {}

std::unique_ptr<FaceServer> FaceServer::Start(const ServeOptions& options, std::string& error) {
    sockaddr_storage address{};
    bool ipv6 = false;
    if (!FillAddress(options, address, ipv6)) {
        error = fmt::format("\"{}\" is no IPv4 or IPv6 address", options.address);
        return nullptr;
    }
    PrepareFaceDrawing();
    FaceRenderer::Shared().SetCacheBudget(RasterBudget);
    const int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    // Reading and writing connections costs little beside drawing: a few threads carry it (a
    // pool of one is refused by the library), and the drawing threads take the other cores.
    const int connectionThreads = std::clamp(cores / 4, 2, 4);
    const int threads = options.threads > 0 ? options.threads : std::max(cores - connectionThreads, 1);
    std::unique_ptr<FaceServer> server(new FaceServer(options, threads));
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (ipv6)
        flags |= MHD_USE_IPv6;
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, static_cast<std::uint16_t>(options.port), nullptr, nullptr, &FaceServerCallbacks::OnRequest,
        server.get(), MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(connectionThreads), MHD_OPTION_CONNECTION_LIMIT,
        ConnectionLimit, MHD_OPTION_CONNECTION_TIMEOUT, IdleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        HeaderRoom, MHD_OPTION_URI_LOG_CALLBACK, &FaceServerCallbacks::OnUri, server.get(),
        MHD_OPTION_NOTIFY_COMPLETED, &FaceServerCallbacks::OnCompleted, server.get(), MHD_OPTION_END);
    if (daemon == nullptr) {
        error =
            fmt::format("cannot listen on {} port {} (is the port in use?)", options.address, options.port);
        return nullptr;
    }
    server->daemon_.reset(daemon);
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    server->port_ = info != nullptr ? info->port : options.port;
    return server;
}

FaceServer::~FaceServer() {
    if (daemon_)
        MHD_quiesce_daemon(daemon_.get());
    // Every request waiting for its picture gets it and its connection back before the library
    // closes the connections: it must never stop with one of them suspended.
    drawing_.Close();
    daemon_.reset();
}

int RunServe(const ServeOptions& options, std::ostream& out, std::ostream& err) {
    // The threads started from here inherit the mask, so the signals reach only the wait below.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::string error;
    std::unique_ptr<FaceServer> server = FaceServer::Start(options, error);
    if (!server) {
        err << "mivo serve: " << error << "\n";
        return 1;
    }
    out << fmt::format("mivo serve: listening on http://{}:{}/ with {} drawing threads\n",
                       options.address.find(':') != std::string::npos ? "[" + options.address + "]"
                                                                      : options.address,
                       server->Port(), server->Threads())
        << std::flush;
    int received = 0;
    sigwait(&stops, &received);
    out << fmt::format("mivo serve: {}, stopping\n", received == SIGTERM ? "SIGTERM" : "SIGINT")
        << std::flush;
    server.reset();
    return 0;
}

} // namespace mivo
