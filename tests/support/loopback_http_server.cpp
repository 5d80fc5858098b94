// The loopback HTTP server of the tests.
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/sys/text.h"

namespace {

// kLifetime bounds the serving loop; kReadWaitMs is how long each read waits for bytes.
const auto kLifetime = std::chrono::seconds(10);
const int kReadWaitMs = 2000;

// Binding port 0 lets the system choose a free port; getsockname then reads the chosen one back
// into port. On any failure the socket is closed before throwing.
int ListenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("bind on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads more bytes into `data`; false at the end, on an error or after the wait.
bool ReadMore(int fd, std::string& data) {
    // A zero or negative poll result (timeout or error) ends reading, as does a read returning
    // zero bytes at end of stream.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kReadWaitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    return true;
}

RecordedRequest Parse(const std::string& head) {
    RecordedRequest request;
    size_t start = 0;
    for (bool first = true; start < head.size(); first = false) {
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        // When no CRLF is left, end is the head's size, so start passes it and the loop stops.
        start = end + 2;
        if (first) {
            request.requestLine = line;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }
    return request;
}

} // namespace

// With repeated headers, the first match wins.
std::string RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (SameText(key, name)) return value;
    return "";
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (SameText(header.first, name)) return true;
    return false;
}

LoopbackHttpServer::LoopbackHttpServer(int status) : status_(status) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
}

// stop_ is seen within one 50 ms poll, or after the current Answer returns. The listener is closed
// only after the join, so the thread never polls a closed socket.
LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string LoopbackHttpServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Serve() {
    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Clients are served one at a time, each closed after its answer.
        Answer(client);
        close(client);
    }
}

void LoopbackHttpServer::Answer(int client) {
    std::string data;
    size_t headEnd;
    // If the connection ends or stays silent before the blank line, nothing is recorded and no
    // reply is sent.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(client, data)) return;
    RecordedRequest request = Parse(data.substr(0, headEnd));
    const std::string lengthText = request.Header("Content-Length");
    const size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
    // Body bytes that arrived with the head are kept; reading continues until Content-Length bytes
    // are in or reading stops.
    std::string body = data.substr(headEnd + 4);
    while (body.size() < length)
        if (!ReadMore(client, body)) break;
    request.body = body;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    // Status 0 sends no reply: it drains the client until it closes, stays silent for the read
    // wait, or the server stops.
    if (status_ == 0) {
        std::string ignored;
        while (!stop_ && ReadMore(client, ignored)) {
        }
        return;
    }
    // A fixed two-byte body "ok" with Connection: close, matching the close that follows in Serve.
    const std::string reply =
        "HTTP/1.1 " + std::to_string(status_) +
        " Test\r\nContent-Type: text/html\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    [[maybe_unused]] const ssize_t sent = write(client, reply.data(), reply.size());
}

// The port is taken from the system and its socket closed at once, so nothing listens on it when
// it is returned.
int ClosedLoopbackPort() {
    int port = 0;
    close(ListenOnLoopback(port));
    return port;
}
