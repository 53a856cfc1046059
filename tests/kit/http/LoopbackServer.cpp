/*
 * Serves one request per connection on a single background thread, so tests use real sockets
 * without an outside host. The constructor binds and listens before it starts the thread, so url()
 * can be used at once. serve() accepts connections one after another and hands each to handle(),
 * which reads, records and answers it. The record is shared with the test's thread under the
 * mutex, and the stop flag is atomic. The destructor sets the flag and joins the thread before it
 * closes the listener.
 */
#include "tests/kit/http/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace test {
namespace {

// Returns the header's value without leading spaces, or an empty string if it is absent. The line
// break in the key makes a name match only at the start of a line. The lower-case copy is used for
// finding alone: its positions equal those in the original, from which the value is cut with its
// case kept. Callers pass the head with its last line break, which ends the last header's value.
std::string header(const std::string& head, const std::string& name) {
    // case-insensitive search of "\r\nName:"
    std::string lowerHead = head, key = "\r\n" + name + ":";
    for (auto& c : lowerHead) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto at = lowerHead.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    auto end = head.find("\r\n", at);
    std::string v = head.substr(at, end - at);
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    return v;
}

// One send may take only part of the data, so the loop goes on from what was sent. MSG_NOSIGNAL
// turns a peer that has closed into an error return instead of a signal that would end the test
// process.
void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer() {
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);  // loopback traffic never goes through a proxy
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname reads back which one.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0)
        throw std::runtime_error("bind/listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy made under the lock, so the caller can walk through it while the thread adds
// more.
std::vector<LoopbackServer::Received> LoopbackServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void LoopbackServer::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // Waits at most 20 ms, because a blocking accept would keep the thread from seeing the
        // stop flag and the destructor's join would hang.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void LoopbackServer::handle(int client) {
    std::string data;
    char buf[4096];
    size_t headEnd = std::string::npos;
    size_t want = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        data.append(buf, static_cast<size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string length = header(data.substr(0, headEnd + 2), "Content-Length");
            // The total size to wait for. With the head ending at 100 and a Content-Length of 10
            // it is 100 + 4 + 10 = 114, the 4 being the blank line's characters. No Content-Length
            // counts as an empty body.
            want = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        }
        if (headEnd != std::string::npos && data.size() >= want) break;
    }
    // The peer closed or the time ran out before the head was whole: nothing is recorded and no
    // answer is sent.
    if (headEnd == std::string::npos) return;
    const std::string head = data.substr(0, headEnd + 2);
    Received r;
    // For "GET /get?a=1 HTTP/1.1" the spaces are at 3 and 12, so the target is the 12 - 3 - 1 = 8
    // characters from position 4.
    const auto sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    r.method = head.substr(0, sp1);
    r.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    r.contentType = header(head, "Content-Type");
    r.body = data.substr(headEnd + 4);
    {
        std::lock_guard lock(mutex_);
        // Recorded before the answer goes out, so a client that has its answer will find its
        // request in received().
        received_.push_back(r);
    }

    int status = 200;
    std::string type = "text/plain; charset=utf-8";
    std::string body = r.method + " " + r.target + "\n" + r.body;
    std::string extra;
    if (r.target.rfind("/status/", 0) == 0) status = std::stoi(r.target.substr(8));
    // This sleeps on the only serving thread, so other connections wait in the listen queue
    // meanwhile.
    if (r.target == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (r.target == "/latin1") {
        type = "text/plain; charset=ISO-8859-1";
        body = "caf\xE9";
    }
    if (r.target == "/redirect") {
        status = 302;
        extra = "Location: /landed\r\n";
    }
    sendAll(client, "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
                        "Connection: close\r\n\r\n" + body);
}

}  // namespace test
