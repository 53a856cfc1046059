#pragma once
#include <sys/types.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace test {

/// openssl's own TLS server on 127.0.0.1 (a free port) with a certificate made for it alone, so
/// that no store but one holding that certificate trusts it. It answers a GET with a status page.
class TlsServer {
public:
    TlsServer();
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    /// Empty when the server did not start; then `why` says why.
    std::string url(const std::string& path) const;
    const std::string& why() const { return why_; }
    /// The server's certificate, PEM text.
    const std::string& certificate() const { return certificate_; }

private:
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string certificate_;
    std::string why_;
};

}  // namespace test
