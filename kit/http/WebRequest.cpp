/*
 * Runs HTTP GETs and form POSTs over one libcurl multi handle, created on first use. The factories
 * build a request on the heap and start it, which sets up an easy handle and lists it in a map
 * from handle to request. Each poll lets libcurl move data, then uses that map to route finished
 * transfers to finish, which records status, content type and error and unlists the request. The
 * body gathers in the request itself while the transfer runs.
 */
#include "kit/http/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace KeloGame {
namespace {

/// The process's multi handle and the requests it drives.
struct Multi {
    // Global setup has to come before any handle is made; the destructor undoes the two steps in
    // reverse.
    Multi() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
    }
    ~Multi() {
        curl_multi_cleanup(handle);
        curl_global_cleanup();
    }
    CURLM* handle;
    std::map<CURL*, WebRequest*> requests;
    std::shared_ptr<const std::string> caBundle;
};

Multi& multi() {
    static Multi m;
    return m;
}

// May run many times for one body, hence the append. libcurl aborts the transfer when the returned
// count differs from the bytes offered.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which bytes from 0x80 up can be as plain
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::get(const std::string& url) {
    std::unique_ptr<WebRequest> r(new WebRequest(Method::Get, url, {}));
    r->start();
    return r;
}

std::unique_ptr<WebRequest> WebRequest::postForm(const std::string& url, const std::string& body) {
    std::unique_ptr<WebRequest> r(new WebRequest(Method::Post, url, body));
    r->start();
    return r;
}

WebRequest::WebRequest(Method method, std::string url, std::string body)
    : method_(method), url_(std::move(url)), requestBody_(std::move(body)) {}

WebRequest::~WebRequest() {
    // Null means curl_easy_init failed. After finish the handle has already left the multi handle
    // and the map, so only the cleanup still has an effect.
    if (!easy_) return;
    auto& m = multi();
    curl_multi_remove_handle(m.handle, easy_);
    m.requests.erase(easy_);
    curl_easy_cleanup(easy_);
}

void WebRequest::start() {
    CURL* easy = curl_easy_init();
    easy_ = easy;
    if (!easy) {
        done_ = true;
        error_ = "the transfer could not be set up";
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    // libcurl keeps bare pointers to errorBuffer_, body_ and the characters of requestBody_, so
    // the request must stay at one address, with its body text unchanged, while the transfer runs.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // a URL from data must not reach local files or other schemes
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    if (const auto& bundle = multi().caBundle) {
        // libcurl keeps its own copy, so a later bundle never changes this transfer's.
        curl_blob blob{const_cast<char*>(bundle->data()), bundle->size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (method_ == Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // An explicit size sends the body whole even if it contains zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(requestBody_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.c_str());
    }
    auto& m = multi();
    if (curl_multi_add_handle(m.handle, easy) != CURLM_OK) {
        // The request is never listed, so inFlight does not count it; easy_ stays set for the
        // destructor to free.
        done_ = true;
        error_ = "the transfer could not be started";
        return;
    }
    m.requests[easy] = this;
}

void WebRequest::finish(int code) {
    done_ = true;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    char* type = nullptr;
    // The string belongs to the easy handle, so it is copied here.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) contentType_ = type;
    if (code != CURLE_OK) {
        error_ = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(code));
        // failed() takes a non-empty error_ as the sign of failure, so a failed transfer must not
        // end without a message.
        if (error_.empty()) error_ = "transfer failed";
    }
    curl_multi_remove_handle(multi().handle, easy_);
    multi().requests.erase(easy_);
}

void WebRequest::setCaBundle(std::shared_ptr<const std::string> pem) {
    multi().caBundle = std::move(pem);
}

void WebRequest::poll() {
    auto& m = multi();
    if (m.requests.empty()) return;
    int running = 0;
    curl_multi_perform(m.handle, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = m.requests.find(msg->easy_handle);
        // The result is passed by value because finish removes the handle, after which neither msg
        // nor the iterator may be used.
        if (it != m.requests.end()) it->second->finish(msg->data.result);
    }
}

int WebRequest::inFlight() {
    return static_cast<int>(multi().requests.size());
}

std::string WebRequest::text() const {
    const std::string type = lower(contentType_);
    const auto at = type.find("charset=");
    if (at == std::string::npos) return body_;
    // For example, `text/html; charset="ISO-8859-1"; x=1` is lowered, cut at the semicolon and
    // stripped of quotes, leaving iso-8859-1.
    std::string charset = type.substr(at + 8);
    charset = charset.substr(0, charset.find_first_of("; "));
    std::erase(charset, '"');
    if (charset != "iso-8859-1" && charset != "latin1" && charset != "latin-1") return body_;
    std::string out;
    out.reserve(body_.size() * 2);
    for (unsigned char c : body_) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Latin-1 bytes equal their code points, so two UTF-8 bytes are enough: 0xE9 becomes
            // 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace KeloGame
