/*
 * Starts the mivo server as a child process and talks to it over HTTP. The constructor ties the
 * child's standard output to a pipe and blocks until the first line has arrived, from which it
 * takes the port that Url() puts into addresses for HttpCall. Stop() ends and reaps the child,
 * then drains the same pipe into rest_; the destructor calls it too.
 */
#include "tests/support/ServeProcess.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <curl/curl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mivo::test {

namespace {

// The port of "mivo serve: listening on http://127.0.0.1:PORT/ ...".
int PortOf(const std::string& line) {
    const auto colon = line.find(':', line.find("//"));
    if (colon == std::string::npos)
        return 0;
    return std::atoi(line.c_str() + colon + 1);
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    // libcurl takes a count other than the one it passed as a write error and aborts the transfer.
    return size * count;
}

std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* target) {
    const std::string line(data, size * count);
    // A status line such as "HTTP/1.1 200 OK" has no colon and is skipped. "ETag: x" is stored as
    // "etag" with the value "x", and a repeated name keeps its last value.
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' '))
            value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(target))[name] = value;
    }
    return size * count;
}

} // namespace

ServeProcess::ServeProcess(const std::vector<std::string>& extraArgs) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return;
    std::vector<std::string> argv{MIVO_BINARY, "serve", "--port", "0"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        // The id is unspecified after a failed spawn, and Stop() relies on a non-positive one to
        // know there is no child.
        pid_ = -1;
        ::close(pipeEnds[0]);
        return;
    }
    // The first line tells the port; the server exits (and the pipe ends) if it cannot listen.
    output_ = pipeEnds[0];
    // Reading one byte at a time leaves whatever follows the newline in the pipe for Stop() to
    // collect.
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n')
        startLine_ += c;
    port_ = PortOf(startLine_);
}

ServeProcess::~ServeProcess() {
    Stop();
}

std::string ServeProcess::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

int ServeProcess::Stop() {
    if (pid_ <= 0)
        return status_;
    ::kill(pid_, SIGTERM);
    int waitStatus = 0;
    while (::waitpid(pid_, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    // Forgetting the reaped id keeps a second Stop() from signalling a process that has since been
    // given the same number.
    pid_ = -1;
    // Only a server that handles SIGTERM and exits by itself gives a status here; one ended by the
    // signal gives -1.
    status_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    char chunk[256];
    for (ssize_t n = 0; (n = ::read(output_, chunk, sizeof chunk)) > 0;)
        rest_.append(chunk, static_cast<std::size_t>(n));
    ::close(output_);
    output_ = -1;
    return status_;
}

HttpResult HttpCall(const std::string& url, const std::vector<std::string>& headers,
                    const std::string* postBody) {
    HttpResult result;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    curl_slist* list = nullptr;
    for (const std::string& header : headers)
        list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &result.headers);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    if (postBody != nullptr) {
        // libcurl keeps just the pointer, so the body must live until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    // An answer of 404 still counts as CURLE_OK and gives status 404; a failed transfer leaves 0.
    if (curl_easy_perform(curl.get()) == CURLE_OK)
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(list);
    return result;
}

} // namespace mivo::test
