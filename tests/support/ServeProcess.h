#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace mivo::test {

/// `mivo serve --port 0` and the given arguments, run by the real binary on a port the system
/// picks, until destruction sends it SIGTERM. The constructor returns once the server listens.
///
///   ServeProcess serve({"--threads", "2"});
///   const HttpResult face = HttpCall(serve.Url("/face.png?seed=7"));
class ServeProcess {
public:
    explicit ServeProcess(const std::vector<std::string>& extraArgs = {});
    ~ServeProcess();
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    /// The port; 0 when the server did not start (StartLine() says what it printed).
    int Port() const { return port_; }
    std::string Url(const std::string& target) const;
    /// The first line the server printed.
    const std::string& StartLine() const { return startLine_; }
    /// Sends SIGTERM and waits; the exit status, or -1 when it did not exit normally.
    int Stop();
    /// What the server printed after its first line, once stopped.
    const std::string& Rest() const { return rest_; }

private:
    pid_t pid_ = -1;
    // The read end of the server's standard output, open while it runs: a server whose output
    // is closed would die of SIGPIPE on its next line.
    int output_ = -1;
    int port_ = 0;
    int status_ = -1;
    std::string startLine_;
    std::string rest_;
};

/// One HTTP exchange's result: status (0 when the request failed), headers by lower-case name,
/// and body.
struct HttpResult {
    long status = 0;
    std::map<std::string, std::string> headers;
    std::string body;
};

/// A GET (or, with a body, a POST) with extra request headers ("If-None-Match: ...").
HttpResult HttpCall(const std::string& url, const std::vector<std::string>& headers = {},
                    const std::string* postBody = nullptr);

} // namespace mivo::test
