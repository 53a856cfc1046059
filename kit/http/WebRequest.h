#pragma once
#include <memory>
#include <string>

namespace KeloGame {

/// One HTTP transfer on the shared libcurl multi handle. Transfers advance only when `poll` runs
/// (once a frame, never blocking); destroying a request abandons its transfer. Main thread only.
class WebRequest {
public:
    enum class Method { Get, Post };

    /// Starts a GET of `url`.
    static std::unique_ptr<WebRequest> get(const std::string& url);
    /// Starts a POST of `body` with content type "application/x-www-form-urlencoded".
    static std::unique_ptr<WebRequest> postForm(const std::string& url, const std::string& body);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// The certificate authorities (PEM text) every transfer started after this trusts instead of
    /// libcurl's own store; null goes back to that store. See CaBundle.
    static void setCaBundle(std::shared_ptr<const std::string> pem);

    /// Moves every transfer on without waiting; finished ones become done.
    static void poll();
    /// Transfers started and not yet done.
    static int inFlight();

    bool isDone() const { return done_; }
    /// True when the transfer itself failed (no connection, bad URL...); an HTTP error status is
    /// not a transfer failure.
    bool failed() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    long responseCode() const { return status_; }
    const std::string& url() const { return url_; }
    Method method() const { return method_; }
    /// The body as received.
    const std::string& body() const { return body_; }
    /// The body as UTF-8 text: decoded from ISO-8859-1 when the server names that charset, taken
    /// as UTF-8 otherwise (also when it names none). Empty when nothing was received.
    std::string text() const;
    const std::string& contentType() const { return contentType_; }

private:
    WebRequest(Method method, std::string url, std::string body);
    void start();
    void finish(int curlCode);

    Method method_;
    std::string url_;
    std::string requestBody_;
    std::string body_;
    std::string contentType_;
    std::string error_;
    long status_ = 0;
    bool done_ = false;
    void* easy_ = nullptr;
    char errorBuffer_[256] = {};
};

}  // namespace KeloGame
