/*
 * Tests the building blocks under the runtime directly: signals, timers, the main thread queue,
 * scripted answers, configuration and redaction. Much of it concerns callbacks that change the
 * object calling them, by disconnecting, destroying or adding work in the middle of a run. Timers
 * and posted steps added during a run wait for the next one. The rest fixes the order in which
 * answers are chosen and the errors that a bad configuration gives.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "sdk/core/Answers.h"
#include "sdk/core/MainThreadExecutor.h"
#include "sdk/core/Redact.h"
#include "sdk/core/Scheduler.h"
#include "sdk/core/Signal.h"
#include "sdk/core/StandInConfig.h"

namespace sdk {
namespace {

TEST(Signal, HandlersMayUnsubscribeThemselvesOthersAndTheOwnerDuringEmission) {
    auto signal = std::make_unique<Signal<int>>();
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and resets it once it has
    // been assigned below.
    Connection second;
    Connection first = signal->connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        second.reset();  // the later handler must not run in this emission
    });
    second = signal->connect([&](int) { calls.push_back("second"); });
    Connection third = signal->connect([&](int) {
        calls.push_back("third");
        signal.reset();  // the owner goes away mid-emission
    });
    signal->emit(7);
    // Handlers run in the order they were connected. The first removes the second before its turn,
    // and the third still runs and destroys the signal, so `emit` must not touch the signal's own
    // members after that.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "third"}));
    EXPECT_EQ(signal, nullptr);
    first.reset();  // disconnecting after the signal is gone is harmless
}

TEST(Signal, ConnectionEndsWithItsScopeAndLifetimeGuardsStopCallbacks) {
    Signal<> signal;
    int calls = 0;
    {
        auto c = signal.connect([&] { ++calls; });
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(calls, 1);

    std::function<void()> guarded;
    {
        Lifetime owner;
        // `guard` wraps a callback so that it does nothing once its Lifetime is gone, which lets a
        // stored callback outlive its owner. The total stays at 2: one emission in scope and one
        // guarded call in scope.
        guarded = owner.guard([&] { ++calls; });
        guarded();
    }
    guarded();
    EXPECT_EQ(calls, 2);
}

TEST(Scheduler, RunsDueTimersInOrderAndDefersTimersSetWhileRunning) {
    Scheduler s;
    std::vector<std::string> order;
    s.after(0.5, [&] { order.push_back("b"); });
    s.after(0.2, [&] {
        order.push_back("a");
        s.after(0.0, [&] { order.push_back("set while running"); });
    });
    const auto cancelled = s.after(0.3, [&] { order.push_back("cancelled"); });
    s.after(0.5, [&] { order.push_back("c"); });
    s.cancel(cancelled);
    s.advance(0.1);
    EXPECT_TRUE(order.empty());
    // Time is now 0.5, so "a" (0.2) runs first, then "b" and "c", which are due together and keep
    // the order they were set in. The timer that "a" sets with no delay is already due, yet it
    // waits for the next `advance`.
    s.advance(0.4);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    s.advance(0.0);
    EXPECT_EQ(order.back(), "set while running");
    EXPECT_EQ(s.pending(), 0u);
}

TEST(MainThreadExecutor, StepsPostedFromOtherThreadsRunOnTheDrainingThreadInOrder) {
    MainThreadExecutor executor;
    std::vector<int> ran;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            executor.post([&, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    worker.join();
    executor.post([&] { executor.post([&] { ran.push_back(-1); }); });
    // The worker's 100 steps and the outer step make 101. The inner step is posted during this
    // drain and left for the next, so a step that posts itself again cannot keep one drain running
    // forever.
    EXPECT_EQ(executor.drain(), 101u);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(executor.drain(), 1u);  // posted while draining: the next drain
    EXPECT_EQ(ran.back(), -1);
}

TEST(Answers, ScriptedAnswersComeFirstThenFixedOutcomesThenTheMode) {
    Answers answers(Mode::NoFill, 3);
    // A scripted answer is used once and carries its own latency. The next RewardedLoad therefore
    // falls through to the mode and gets NoFill, while the outcome fixed for InterstitialLoad
    // overrides the mode.
    answers.script(Request::RewardedLoad, Answer{Outcome::Ok, 0.25});
    answers.setOutcome(Request::InterstitialLoad, Outcome::Fail);
    const Answer scripted = answers.next(Request::RewardedLoad);
    EXPECT_EQ(scripted.outcome, Outcome::Ok);
    EXPECT_DOUBLE_EQ(scripted.latency, 0.25);
    EXPECT_EQ(answers.next(Request::RewardedLoad).outcome, Outcome::NoFill);
    EXPECT_EQ(answers.next(Request::InterstitialLoad).outcome, Outcome::Fail);
    // NoFill affects loads only, so a consent update still succeeds.
    EXPECT_EQ(answers.next(Request::ConsentUpdate).outcome, Outcome::Ok);
}

TEST(Answers, ModesAnswerLoadsShowsAndTheRestAsDocumented) {
    struct Case {
        Mode mode;
        Outcome load, show, other;
    };
    const Case cases[] = {
        {Mode::Fill, Outcome::Ok, Outcome::Ok, Outcome::Ok},
        {Mode::Slow, Outcome::Ok, Outcome::Ok, Outcome::Ok},
        {Mode::NoFill, Outcome::NoFill, Outcome::Ok, Outcome::Ok},
        {Mode::Fail, Outcome::Ok, Outcome::Fail, Outcome::Fail},
    };
    for (const auto& c : cases) {
        Answers a(c.mode, 1);
        SCOPED_TRACE(std::string(modeName(c.mode)));
        EXPECT_EQ(a.next(Request::AppOpenLoad).outcome, c.load);
        EXPECT_EQ(a.next(Request::RewardedShow).outcome, c.show);
        EXPECT_EQ(a.next(Request::ConsentUpdate).outcome, c.other);
        EXPECT_EQ(a.next(Request::MediationStart).outcome, Outcome::Ok);
    }
    // Slow has the same outcomes as Fill and differs in how long an answer takes.
    EXPECT_GT(Answers(Mode::Slow).defaultLatency(Request::RewardedLoad),
              Answers(Mode::Fill).defaultLatency(Request::RewardedLoad));
}

TEST(Answers, RandomModeRepeatsForTheSameSeed) {
    auto run = [](uint64_t seed) {
        Answers a(Mode::Random, seed);
        std::vector<std::pair<Outcome, double>> out;
        for (int i = 0; i < 50; ++i) {
            // The index wraps around the request kinds, so the 50 draws mix them. Latencies are
            // compared along with outcomes, so both must come from the seed.
            auto x = a.next(static_cast<Request>(i % kRequestCount));
            out.emplace_back(x.outcome, x.latency);
        }
        return out;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(StandInConfig, ReadsEveryFieldAndNamesTheFieldAtFault) {
    auto ok = StandInConfig::fromJson(nlohmann::json::parse(R"({"mode": "slow", "seed": 9,
        "answers": {"rewarded_show": "early"}, "latency": {"banner_load": 2.5}, "rewardedSeconds": 4,
        "geography": "eea", "deviceId": "ABC"})"),
                                      "sdk.json");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(ok.value().mode, Mode::Slow);
    EXPECT_EQ(ok.value().seed, 9u);
    // The parsed outcomes and latencies take effect through the Answers object built here.
    auto answers = ok.value().makeAnswers();
    EXPECT_EQ(answers.next(Request::RewardedShow).outcome, Outcome::Early);
    EXPECT_DOUBLE_EQ(answers.next(Request::BannerLoad).latency, 2.5);
    EXPECT_DOUBLE_EQ(ok.value().rewardedSeconds, 4.0);
    EXPECT_EQ(ok.value().geography, "eea");

    // Each entry pairs a bad document with text its error must contain. Nested fields are named by
    // their path, such as latency.banner_load, and unknown keys are refused, so a misspelled
    // setting is reported instead of being ignored.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"mode": "sometimes"})", "'mode'"},
        {R"({"answers": {"rewarded_shw": "ok"}})", "rewarded_shw"},
        {R"({"answers": {"rewarded_show": "maybe"}})", "answers.rewarded_show"},
        {R"({"latency": {"banner_load": -1}})", "latency.banner_load"},
        {R"({"rewardedSeconds": "long"})", "rewardedSeconds"},
        {R"({"geography": "moon"})", "geography"},
        {R"({"colour": 1})", "colour"},
    };
    for (const auto& [text, field] : bad) {
        auto r = StandInConfig::fromJson(nlohmann::json::parse(text), "sdk.json");
        ASSERT_FALSE(r) << text;
        EXPECT_NE(r.error().find("sdk.json"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(field), std::string::npos) << r.error();
    }
}

TEST(Redact, NeverShowsMoreThanFourCharacters) {
    EXPECT_EQ(redact(""), "(empty)");
    // A short value shows none of its characters, only its length, since four out of eight would
    // give away half of it. The 86-character key shows its first four.
    EXPECT_EQ(redact("abcdefgh"), "…(8 chars)");
    const std::string key(86, 'k');
    EXPECT_EQ(redact(key), "kkkk…(86 chars)");
}

}  // namespace
}  // namespace sdk
