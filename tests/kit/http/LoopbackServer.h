#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the client's tests. It answers every
/// request with "METHOD TARGET\n" and the request body, as text/plain in UTF-8, and keeps what
/// it received. Paths: /status/N answers with status N; /slow waits 300 ms before answering;
/// /latin1 answers "caf\xE9" as ISO-8859-1; /redirect sends the client to /landed.
class LoopbackServer {
public:
    struct Received {
        std::string method;
        std::string target;
        std::string contentType;
        std::string body;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<Received> received() const;

private:
    void serve();
    void handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    std::thread thread_;
};

}  // namespace test
