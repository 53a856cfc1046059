/*
 * Runs each web request as a coroutine on the client object. The public methods build a WebRequest
 * and give it to send, which starts the transfer routine; that waits until the request is done and
 * then runs the callback. Waiting routines share one poll per frame through a static frame number.
 */
#include "kit/http/HTTPClientMain.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace KeloGame {
namespace {

/// Moves the transfers on at most once a frame, however many requests wait.
void pollOncePerFrame() {
    // The largest value, so that the first call does not match a frame and polls.
    static uint64_t lastFrame = ~uint64_t{0};
    // Without a world the frame counts as 0, so repeated calls in that state poll only once.
    const uint64_t frame = engine::World::current() ? engine::time().frameCount : 0;
    if (frame == lastFrame) return;
    lastFrame = frame;
    WebRequest::poll();
}

engine::Routine transfer(std::shared_ptr<WebRequest> request, HTTPClientMain::Callback callback) {
    // This first poll is outside the once-a-frame limit.
    WebRequest::poll();
    // a plain pointer in the predicate: the request itself lives in this frame
    const WebRequest* raw = request.get();
    co_await engine::WaitUntil([raw] {
        pollOncePerFrame();
        return raw->isDone();
    });
    // Tested because calling an empty std::function throws; a caller may pass none.
    if (callback) callback(HTTPResponseCallback(request));
}

}  // namespace

void HTTPClientMain::send(std::unique_ptr<WebRequest> request, Callback callback) {
    startRoutine(transfer(std::shared_ptr<WebRequest>(std::move(request)), std::move(callback)));
}

void HTTPClientMain::POST(const std::string& urlPost, const std::optional<HTTPFields>& data,
                          Callback callback) {
    send(WebRequest::postForm(urlPost, data ? HTTPData::FormBody(*data) : std::string()),
         std::move(callback));
}

void HTTPClientMain::POSTFullUrl(const std::string& urlPost, const std::optional<HTTPFields>& data,
                                 Callback callback) {
    POST(urlPost, data, std::move(callback));
}

void HTTPClientMain::GET(const std::string& urlPost, const HTTPFields& data, Callback callback) {
    // GenerateURL brings its own "?", so urlPost must not already hold a query.
    send(WebRequest::get(urlPost + HTTPData::GenerateURL(data)), std::move(callback));
}

void HTTPClientMain::GETFullUrl(const std::string& urlPost, const HTTPFields& data, Callback callback) {
    GET(urlPost, data, std::move(callback));
}

void HTTPClientMain::GETFullUrl(const std::string& urlPost, Callback callback) {
    send(WebRequest::get(urlPost), std::move(callback));
}

void HTTPClientMain::Register(engine::TypeRegistry& r) {
    r.add<HTTPClientMain>();
}

}  // namespace KeloGame
