#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace mivo::test {

namespace {

// A client that stalls mid-request must not wedge the server (and the test waiting on it).
constexpr int ReadTimeoutMs = 2000;
// Tested before each read, so a request can exceed this by up to one 4096-byte buffer before it is
// dropped.
constexpr std::size_t MaxRequestBytes = 64 * 1024;

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may accept only part of the bytes, so the view shrinks by the amount taken and the loop
// sends the rest. An interrupted call is repeated; other errors end the sending.
void SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the test process.
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("loopback server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below for Url.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("loopback server: no pipe");
    }
    // Started last, because Serve uses both the socket and the pipe, and no step that can throw
    // may follow a running thread.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    const char stop = 1;
    [[maybe_unused]] const auto ignored = ::write(wakeFds_[1], &stop, 1);
    // The thread still polls these descriptors until it ends, so they are closed only after the
    // join. A handler that is still running delays it.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
}

void LoopbackHttpServer::Route(std::string path, HttpReply reply) {
    Route(std::move(path), [reply](const std::string&) { return reply; });
}

// Routes can be added or replaced while the server runs. `path` must not contain a query, since
// Handle cuts the target at '?' before the lookup.
void LoopbackHttpServer::Route(std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[std::move(path)] = std::move(handler);
}

std::string LoopbackHttpServer::Url(std::string_view target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

bool LoopbackHttpServer::WaitForTargets(std::size_t count, std::chrono::seconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait, so targets that arrived earlier count; the
    // result is false if the limit passes first.
    return received_.wait_for(lock, limit, [&] { return targets_.size() >= count; });
}

void LoopbackHttpServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before accepting, so a stop request wins over a connection waiting at the same
        // moment.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Handle(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::Handle(int connection) {
    std::string request;
    // Searches all the text gathered so far, because the blank line ending the headers may be
    // split between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (request.size() > MaxRequestBytes)
            return;
        pollfd fd{connection, POLLIN, 0};
        // Gives up on a timeout as well as on an error. The time limit starts afresh for each
        // read.
        if (::poll(&fd, 1, ReadTimeoutMs) <= 0)
            return;
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // Request line: METHOD SP target SP version
    const auto lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    if (firstSpace == std::string::npos || lastSpace <= firstSpace)
        return;
    // "GET /a?x=1 HTTP/1.1" has its spaces at 3 and 10, so the target is the 6 characters "/a?x=1"
    // and the path below is "/a".
    const std::string target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string path = target.substr(0, target.find('?'));

    // Copied under the lock but called after its release, so a handler can itself call Route or
    // Targets without a deadlock.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Noted before the reply goes out, so a client that has its answer finds the target
        // already listed, even for a path without a route.
        targets_.push_back(target);
        if (auto it = routes_.find(path); it != routes_.end())
            handler = it->second;
    }
    received_.notify_all();
    const HttpReply reply = handler ? handler(target) : HttpReply{404, "not found"};
    if (reply.neverAnswer) {
        // Until the destructor wakes the server; the wake-up stays readable, so Serve ends too.
        pollfd wake{wakeFds_[0], POLLIN, 0};
        while (::poll(&wake, 1, -1) < 0 && errno == EINTR) {
        }
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // Matches Serve, which closes the connection after a single reply.
    head += "Connection: close\r\n\r\n";
    SendAll(connection, head);
    SendAll(connection, reply.body);
}

} // namespace mivo::test
