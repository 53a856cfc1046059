/*
 * Tests the poll-driven requests and the encoding of their fields. get and postForm return without
 * waiting, and static poll() calls on the test's own thread then carry the transfers to their end.
 * The loopback server echoes method, target and body, so the text of an answer shows what was
 * really sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kit/http/HTTPData.h"
#include "kit/http/WebRequest.h"
#include "tests/kit/http/LoopbackServer.h"

namespace KeloGame {
namespace {

/// Polls as a frame loop would until the request is done; returns the number of polls.
int pollUntilDone(const WebRequest& r) {
    int polls = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
        WebRequest::poll();
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return polls;
}

// Encoding works on bytes: the last letter of "café" is C3 A9 in UTF-8 and gives two escapes. A
// space becomes %20 and not a plus sign, and an & inside a value becomes %26, so it cannot split
// the field.
TEST(HTTPData, QueryTextEncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        std::vector<std::string> keys, values;
        std::string query;
    };
    const Case cases[] = {
        {{"a", "b"}, {"1", "2"}, "?a=1&b=2"},
        {{"a"}, {"1", "2"}, "?"},  // lengths differ: no fields
        {{}, {}, "?"},
        {{"q"}, {"x y&z"}, "?q=x%20y%26z"},
        {{"k=ey"}, {"-._~+/?"}, "?k%3Dey=-._~%2B%2F%3F"},
        {{"name"}, {"café"}, "?name=caf%C3%A9"},
        {{"a", "a"}, {"1", "2"}, "?"},  // a key given twice: no fields
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTTPData::GenerateURL(HTTPData::CreateData(c.keys, c.values)), c.query);
}

TEST(WebRequest, RoundTripsGetAndFormPostAgainstALoopbackServer) {
    test::LoopbackServer server;
    auto get = WebRequest::get(server.url("/hello") + HTTPData::GenerateURL({{"q", "x y"}}));
    auto post =
        WebRequest::postForm(server.url("/form"), HTTPData::FormBody({{"name", "Ann & Bo"}, {"n", "1"}}));
    auto empty = WebRequest::postForm(server.url("/empty"), "");
    EXPECT_FALSE(get->isDone());  // starting never waits for the transfer
    pollUntilDone(*get);
    pollUntilDone(*post);
    pollUntilDone(*empty);
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_FALSE(get->failed());
    EXPECT_EQ(get->text(), "GET /hello?q=x%20y\n");
    // The form body is encoded like a query but has no leading question mark.
    EXPECT_EQ(post->text(), "POST /form\nname=Ann%20%26%20Bo&n=1");
    EXPECT_EQ(empty->text(), "POST /empty\n");
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3u);
    // The requests may reach the server in a different order, so they are told apart by method.
    // Both posts, the empty one included, must carry the form's content type.
    for (const auto& r : got)
        if (r.method == "POST") {
            EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
        }
}

TEST(WebRequest, ErrorStatusesRedirectsCharsetsAndFailedTransfersAllFinish) {
    test::LoopbackServer server;
    auto notFound = WebRequest::get(server.url("/status/404"));
    auto redirected = WebRequest::get(server.url("/redirect"));
    auto latin = WebRequest::get(server.url("/latin1"));
    pollUntilDone(*notFound);
    pollUntilDone(*redirected);
    pollUntilDone(*latin);
    EXPECT_EQ(notFound->responseCode(), 404);
    // failed() speaks of the transfer and not of the status: a 404 that arrived whole is no
    // failure.
    EXPECT_FALSE(notFound->failed());
    // The 302 is followed, so only the answer of the second address is seen.
    EXPECT_EQ(redirected->text(), "GET /landed\n");
    // The server sends the single byte E9 marked as ISO-8859-1; text() gives the same letter as
    // UTF-8, C3 A9.
    EXPECT_EQ(latin->text(), "caf\xC3\xA9");

    // nothing listens on a port we just closed; other schemes are refused
    int closedPort = 0;
    { closedPort = test::LoopbackServer().port(); }
    auto refused = WebRequest::get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    auto file = WebRequest::get("file:///etc/hostname");
    pollUntilDone(*refused);
    pollUntilDone(*file);
    for (const auto* r : {refused.get(), file.get()}) {
        EXPECT_TRUE(r->failed()) << r->url();
        EXPECT_EQ(r->text(), "");
    }
}

TEST(WebRequest, ASlowAnswerNeverHoldsUpAPollAndAnAbandonedTransferIsDropped) {
    test::LoopbackServer server;
    auto slow = WebRequest::get(server.url("/slow"));
    const auto before = std::chrono::steady_clock::now();
    WebRequest::poll();
    // The server holds its answer for 300 ms, so a poll that waited for it would exceed 250 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(250));
    EXPECT_FALSE(slow->isDone());
    EXPECT_GT(pollUntilDone(*slow), 1);
    EXPECT_EQ(slow->text(), "GET /slow\n");

    auto abandoned = WebRequest::get(server.url("/slow"));
    WebRequest::poll();
    // The server is still sleeping when the request is dropped, so the transfer has to leave the
    // in-flight count without finishing. The poll after it runs with the request already gone.
    abandoned.reset();
    EXPECT_EQ(WebRequest::inFlight(), 0);
    WebRequest::poll();
}

}  // namespace
}  // namespace KeloGame
