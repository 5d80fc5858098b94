// A small HTTP server for tests: listens on 127.0.0.1 only, on a port the system picks, answers every
// request with one fixed status (0: never answers, until the client gives up) and records the raw request.
// It stops when destroyed, and by itself after ten seconds, so a failing test never leaves it running.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string requestLine; // "POST /path HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body; // the raw bytes
    // The value of a header (name without regard to case); "" when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(int status = 200);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url() const; // "http://127.0.0.1:<port>"
    std::vector<RecordedRequest> Requests() const;

private:
    void Serve();
    void Answer(int client);

    int status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (taken from the system, then released).
int ClosedLoopbackPort();
