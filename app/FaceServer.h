#pragma once

#include "app/FaceService.h"
#include "app/WorkQueue.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

struct MHD_Daemon;
struct MHD_Connection;

namespace mivo {

/// What `mivo serve` was asked for.
struct ServeOptions {
    /// The address to listen on: an IPv4 or IPv6 address ("0.0.0.0" for every interface).
    std::string address = "127.0.0.1";
    /// The port; 0 for one the system picks (the start-up line names it).
    int port = 8080;
    /// Drawing threads; 0 for one per core less the connection threads.
    int threads = 0;
    /// Pictures waiting for a drawing thread at most; a request beyond them is answered 503.
    std::size_t queue = 256;
    /// The largest body of POST /render, in bytes; a larger one is answered 413.
    std::size_t maxBody = 64 * 1024;
    ServiceLimits limits;
};

/// The face service on HTTP: connections are read and written by a few threads of the HTTP
/// library, pictures drawn by a queue of drawing threads, and a request waiting for its picture
/// holds no thread. It keeps no state between requests.
class FaceServer {
public:
    /// Starts listening and serving; null (with the reason in `error`) when the address cannot
    /// be had.
    static std::unique_ptr<FaceServer> Start(const ServeOptions& options, std::string& error);
    /// Stops accepting, answers every request that is waiting for its picture, then closes.
    ~FaceServer();
    FaceServer(const FaceServer&) = delete;
    FaceServer& operator=(const FaceServer&) = delete;

    /// The port it listens on.
    int Port() const { return port_; }
    /// The drawing threads.
    int Threads() const { return threads_; }

private:
    friend struct FaceServerCallbacks;
    struct DaemonDeleter {
        void operator()(MHD_Daemon* daemon) const;
    };

    FaceServer(const ServeOptions& options, int threads);

    const ServeOptions options_;
    const int threads_;
    int port_ = 0;
    WorkQueue drawing_;
    std::unique_ptr<MHD_Daemon, DaemonDeleter> daemon_;
};

/// Serves until SIGINT or SIGTERM, then stops as FaceServer does. Prints the address it listens
/// on to `out`; 1 when it cannot listen.
int RunServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

} // namespace mivo
