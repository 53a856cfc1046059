/*
 * Runs the HTTP client component in an engine world against a loopback server. Tests start
 * requests, step frames until the callbacks have come and compare the texts that the server
 * echoed. The world must exist before Instance() is called, and the callbacks capture the test's
 * locals by reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "kit/http/HTTPClientMain.h"
#include "tests/kit/http/LoopbackServer.h"

namespace {

using KeloGame::HTTPClientMain;
using KeloGame::HTTPResponseCallback;

/// Frames until `done` holds or 10 s of real time have passed.
void runUntil(engine::World& w, const std::function<bool()>& done) {
    // The limit is in real time because the server answers from its own thread, whatever time step
    // the frames are given.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        w.frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(HTTPClientMain, SendsEachFormOfRequestAndCallsBackWithTheText) {
    test::LoopbackServer server;
    engine::World w;
    auto& client = HTTPClientMain::Instance();
    std::vector<std::string> texts;
    auto keep = [&](const HTTPResponseCallback& r) { texts.push_back(r.text()); };
    const auto fields = KeloGame::HTTPData::CreateData({"a", "b"}, {"1", "x y"});
    client.GETFullUrl(server.url("/plain?x=1"), keep);
    client.GET(server.url("/get"), fields, keep);
    // With {} as the fields the address still gains a bare question mark, so the server sees
    // "/full?".
    client.GETFullUrl(server.url("/full"), {}, keep);
    client.POST(server.url("/post"), fields, keep);
    client.POSTFullUrl(server.url("/none"), std::nullopt, keep);
    client.GET(server.url("/nobody"), {}, nullptr);  // runs to completion and ends silently
    // Six requests are sent but only five have a callback, so both counts are needed to cover the
    // one sent with nullptr.
    runUntil(w, [&] { return texts.size() == 5 && server.received().size() == 6; });
    // The answers may come in a different order from the requests.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"GET /full?\n", "GET /get?a=1&b=x%20y\n", "GET /plain?x=1\n",
                                               "POST /none\n", "POST /post\na=1&b=x%20y"}));
    // The server records a request before it answers, so six received does not yet mean six
    // finished.
    runUntil(w, [] { return KeloGame::WebRequest::inFlight() == 0; });
    EXPECT_EQ(KeloGame::WebRequest::inFlight(), 0);
}

TEST(HTTPClientMain, FailuresAndErrorStatusesStillCallBackAndADestroyedClientNever) {
    test::LoopbackServer server;
    engine::World w;
    auto& client = HTTPClientMain::Instance();
    std::vector<std::pair<long, std::string>> got;
    client.GETFullUrl(server.url("/status/500"), [&](const HTTPResponseCallback& r) {
        got.emplace_back(r.data->responseCode(), r.text());
    });
    // Nothing is expected to listen on port 1, so the transfer itself fails: status 0 and no text,
    // while the 500 above keeps its body.
    client.GETFullUrl("http://127.0.0.1:1/", [&](const HTTPResponseCallback& r) {
        got.emplace_back(r.data->responseCode(), r.text());
    });
    runUntil(w, [&] { return got.size() == 2; });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(std::find(got.begin(), got.end(), std::pair<long, std::string>{500, "GET /status/500\n"}) !=
                got.end());
    EXPECT_TRUE(std::find(got.begin(), got.end(), std::pair<long, std::string>{0, ""}) != got.end());

    bool called = false;
    client.GETFullUrl(server.url("/slow"), [&](const HTTPResponseCallback&) { called = true; });
    w.frame(1.0 / 60.0);
    w.destroy(&client.gameObject());
    w.frame(1.0 / 60.0);
    EXPECT_EQ(KeloGame::WebRequest::inFlight(), 0);
    // The server answers /slow after 300 ms. Waiting 400 ms and then running ten frames gives a
    // late callback every chance to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    for (int i = 0; i < 10; ++i) w.frame(1.0 / 60.0);
    EXPECT_FALSE(called);
}

}  // namespace
