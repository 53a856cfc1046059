/*
 * Runs the openssl command as a child process to get a TLS server with a self-signed certificate.
 * The constructor makes the key and certificate in a temporary folder, forks the server with its
 * output sent to a log, and reads that log until the port appears. If no port is found, it stays
 * 0, url() returns an empty string and why() holds the reason.
 */
#include "tests/kit/http/TlsServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace test {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TlsServer::TlsServer() {
    const auto key = dir_.path() / "key.pem", cert = dir_.path() / "cert.pem",
               log = dir_.path() / "server.log";
    // The address is also given as a subject alternative name, which is where clients look up an
    // IP address. -nodes leaves the key without a passphrase, so the server can start unattended.
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -keyout '" +
        key.string() + "' -out '" + cert.string() +
        "' -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        why_ = "openssl could not make a certificate";
        return;
    }
    certificate_ = readFile(cert);
    pid_ = ::fork();
    // Only the child enters this block. If execlp fails, _exit ends the child at once, so it never
    // goes on to run the test program as a second copy.
    if (pid_ == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert.c_str(), "-key",
                 key.c_str(), "-www", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The server names the port it listens on once it is ready.
    const std::string accept = "ACCEPT 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = readFile(log);
        if (const auto at = text.find(accept);
            at != std::string::npos && text.find('\n', at) != std::string::npos) {
            port_ = std::atoi(text.c_str() + at + accept.size());
            return;
        }
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // The child has been reaped, so its number may be reused; -1 keeps the destructor from
            // signalling it.
            pid_ = -1;
            why_ = "openssl s_server stopped: " + text;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why_ = "openssl s_server named no port";
}

TlsServer::~TlsServer() {
    // A failed fork also leaves -1 here, and kill with -1 would signal every process the user may
    // reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string TlsServer::url(const std::string& path) const {
    if (port_ == 0) return {};
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace test
