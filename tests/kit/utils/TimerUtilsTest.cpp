/*
 * Checks daily gifts, countdowns and game time kept as texts in a settings store, while a manual
 * clock and a chosen time zone stand in for the real ones. The tests pass TimerUtils only keys,
 * durations and callbacks, never the store or the clock. They move the clock, call again and
 * compare the callbacks made, the values returned and the exact text stored. Because dates are
 * stored in local time, a test sets its Zone before the first call that reads or writes one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "kit/utils/TimerUtils.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

/// The process's time zone for the life of the object.
class Zone {
public:
    // The old value is copied, since setenv may invalidate the text getenv returned. tzset makes
    // the C library take up the new zone.
    explicit Zone(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Unsets the variable if it was not set before, since an empty TZ is not the same as none.
    ~Zone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

/// A store, a world on it and a hand-moved clock that starts at 1 January 2026, 00:00 UTC.
struct TimerUtilsTest : ::testing::Test {
    // The order of the members matters: the store's file lies in this directory and the world
    // holds a plain pointer to the store, so each must outlive what is declared after it.
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store =
        engine::SettingsStore::open(dir.path() / "p.db").valueOr(nullptr);
    engine::World world{{{}, store.get()}};
    engine::clock::Manual clock;

    int calls = 0;
    TimerUtils::KeyCallback counter = [this](const std::string& key) {
        EXPECT_EQ(key, "gift");
        ++calls;
    };
    /// Callbacks made by one call of `f`.
    template <typename F>
    int callsOf(F f) {
        // Taking the difference lets one running counter serve for many calls within a test.
        const int before = calls;
        f();
        return calls - before;
    }
    int daily() {
        return callsOf([&] { TimerUtils::DailyGift("gift", counter); });
    }
    int inDay() {
        return callsOf([&] { TimerUtils::GiftInDay("gift", counter); });
    }

    struct Countdown {
        long long remaining = 0;
        bool ended = false;
    };
    Countdown countdown(int seconds = 60) {
        // The -999 stays visible if the callback with the remaining time is not made. Both
        // callbacks write to this local, so they have to run before CountDownTime returns.
        Countdown c{-999, false};
        TimerUtils::CountDownTime(
            "cd", seconds, [&](const std::string&, long long left) { c.remaining = left; },
            [&](const std::string&) { c.ended = true; });
        return c;
    }
};

TEST_F(TimerUtilsTest, DailyGiftOncePerLocalDay) {
    // In a TZ text the offset counts westwards, so "EAST-3" is ahead of UTC and "WEST+5" behind
    // it.
    struct Case {
        const char* tz;
        const char* firstDay;
        const char* nextDay;
        std::chrono::hours untilMidnight;
    };
    // 00:00 UTC is 03:00 of 1 January three hours east, and 19:00 of 31 December five hours west.
    const Case cases[] = {
        {"EAST-3", "Thursday, January 1, 2026", "Friday, January 2, 2026", 21h},
        {"WEST+5", "Wednesday, December 31, 2025", "Thursday, January 1, 2026", 5h},
    };
    for (const Case& c : cases) {
        Zone zone(c.tz);
        // Removes the date left by the previous zone, so the first call of each case finds nothing
        // stored.
        store->deleteAll();
        clock.set(engine::clock::TimePoint(std::chrono::seconds(1767225600)));
        EXPECT_EQ(daily(), 1) << c.tz;
        EXPECT_EQ(store->getString("gift"), c.firstDay);
        // Stops one second short: from 03:00 in the east, 21 h less a second lead to 23:59:59 of
        // the same day.
        clock.advance(c.untilMidnight - 1s);
        EXPECT_EQ(daily(), 0) << c.tz << ": the last second of the day";
        clock.advance(1s);
        EXPECT_EQ(daily(), 1) << c.tz << ": local midnight";
        EXPECT_EQ(store->getString("gift"), c.nextDay);
        EXPECT_EQ(daily(), 0) << c.tz;
    }
}

TEST_F(TimerUtilsTest, DailyGiftReadsBackEveryDateItWrites) {
    // A leap year at midday, three days at a time: every month and weekday name, and 29 February,
    // are written and read back.
    Zone zone("UTC0");
    clock.set(engine::clock::TimePoint(std::chrono::seconds(1830513600)));  // 3 January 2028, 12:00
    bool leapDay = false;
    // 122 dates three days apart run from 3 January to 31 December, and 29 February comes up at
    // step 19.
    for (int step = 0; step < 122; ++step) {
        ASSERT_EQ(daily(), 1) << store->getString("gift");
        // This call on the same day checks the reading: a date that could not be read back would
        // count as absent and bring a second gift.
        ASSERT_EQ(daily(), 0) << store->getString("gift");
        leapDay = leapDay || store->getString("gift") == "Tuesday, February 29, 2028";
        clock.advance(72h);
    }
    EXPECT_TRUE(leapDay);
    EXPECT_EQ(store->getString("gift"), "Sunday, December 31, 2028");
}

// The number of calls on a new day depends on the flag left from the day before: one if the gift
// was taken, two if it was not. The first call ever finds no flag and also makes two.
TEST_F(TimerUtilsTest, GiftInDayStaysOfferedUntilTaken) {
    Zone zone("UTC0");
    EXPECT_EQ(inDay(), 2) << "the first call ever";
    EXPECT_EQ(inDay(), 1);
    TimerUtils::SetGiftInDayReceived("gift");
    EXPECT_EQ(store->getInt("gift_a"), 1);
    EXPECT_EQ(inDay(), 0);
    // The clock started at midnight, so 23 hours later it is still the same day; the next hour
    // begins a new one.
    clock.advance(23h);
    EXPECT_EQ(inDay(), 0);
    clock.advance(1h);
    EXPECT_EQ(inDay(), 1) << "the first call of the next day";
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->getInt("gift_a", -1), 0);
    EXPECT_EQ(inDay(), 1);
    EXPECT_EQ(inDay(), 1);
    clock.advance(24h);
    EXPECT_EQ(inDay(), 2) << "a day passed without taking it";
}

TEST_F(TimerUtilsTest, CountdownRunsOnAndEndsAfterItsTime) {
    Zone zone("EAST-3");
    // Starts the countdown half a second past a whole second, so the stored text has to keep the
    // fraction.
    clock.advance(500ms);
    const auto c0 = countdown();
    EXPECT_EQ(c0.remaining, 60);
    EXPECT_FALSE(c0.ended);
    // 1 January 2026, 03:00:00.5 local, in 100 ns ticks since 1 January of year 1.
    EXPECT_EQ(store->getString("cd"), "639028332005000000");

    // The remaining time is rounded up and the end comes only after the full time: 59.999 s leave
    // 1, 60 s leave 0 without ending, 60.001 s still show 0 but have ended. At 71 s the value is
    // -11, and 80 s back makes 60 + 9 = 69.
    struct Step {
        std::chrono::milliseconds advance;
        long long remaining;
        bool ended;
    };
    const Step steps[] = {
        {59'999ms, 1, false}, {1ms, 0, false},  {1ms, 0, true},
        {999ms, -1, true},    {10s, -11, true}, {-80s, 69, false},  // a clock set back makes the time grow
    };
    for (const Step& s : steps) {
        clock.advance(s.advance);
        const auto c = countdown();
        EXPECT_EQ(c.remaining, s.remaining) << s.advance.count();
        EXPECT_EQ(c.ended, s.ended) << s.advance.count();
    }

    // InitCountdown writes a start only where none is stored, ResetCountDown only where one is.
    // The checks below go through both cases of each.
    clock.advance(100s);
    TimerUtils::InitCountdown("cd");
    EXPECT_TRUE(countdown().ended) << "InitCountdown keeps a running countdown";
    TimerUtils::ResetCountDown("cd");
    EXPECT_EQ(countdown().remaining, 60);
    TimerUtils::DeleteCountDown("cd");
    EXPECT_FALSE(store->hasKey("cd"));
    TimerUtils::ResetCountDown("cd");
    EXPECT_FALSE(store->hasKey("cd")) << "an absent countdown stays absent";
    TimerUtils::InitCountdown("cd");
    clock.advance(5s);
    EXPECT_EQ(countdown().remaining, 55);
}

TEST_F(TimerUtilsTest, GameTimeCountsFromTheStoredWholeSecond) {
    Zone zone("EAST-3");
    EXPECT_EQ(TimerUtils::GetTimeGame("t"), 0) << "nothing stored";
    clock.advance(750ms);
    TimerUtils::ResetTimeGame("t");
    EXPECT_EQ(store->getString("t"), "01/01/2026 03:00:00");
    // The stored text has no fraction, so 0.75 s have passed already at the moment of the reset.
    // The result counts 100 ns ticks: 0.75 s is 7,500,000, and 90 s later it is 907,500,000.
    EXPECT_EQ(TimerUtils::GetTimeGame("t"), 7'500'000);
    clock.advance(90s);
    TimerUtils::SetTimeGame("t");
    EXPECT_EQ(TimerUtils::GetTimeGame("t"), 907'500'000) << "SetTimeGame keeps a stored start";
    clock.advance(36h);
    TimerUtils::ResetTimeGame("t");
    // The month comes first: this is 2 January, 36 hours and 90 seconds after the first start.
    EXPECT_EQ(store->getString("t"), "01/02/2026 15:01:30");
    EXPECT_EQ(TimerUtils::GetTimeGame("t"), 7'500'000);
    store->deleteKey("t");
    TimerUtils::SetTimeGame("t");
    EXPECT_EQ(store->getString("t"), "01/02/2026 15:01:30");
}

TEST_F(TimerUtilsTest, UnreadableStoredTextsCountAsAbsent) {
    Zone zone("UTC0");
    const char* notDates[] = {"yesterday",
                              "Friday, January 1, 2026",  // the wrong weekday
                              "Monday, February 30, 2026",
                              "Thursday, January 1, 2026 and more",
                              "Thursday, Jan 1, 2026",
                              "Thursday,January 1, 2026",
                              "1/1/2026"};
    for (const char* text : notDates) {
        store->setString("gift", text);
        EXPECT_EQ(daily(), 1) << text;
        EXPECT_EQ(store->getString("gift"), "Thursday, January 1, 2026") << text;
        // Written again because the daily gift has just replaced it with a valid date. With the
        // flag at 1 a new day makes one call, where 0 would make two.
        store->setString("gift", text);
        store->setInt("gift_a", 1);
        EXPECT_EQ(inDay(), 1) << text << ": the gift day starts over";
    }

    const char* notMoments[] = {
        "abc", "12x", " 639028224000000000", "-5", "99999999999999999999", "3155378976000000000"};
    // A text that is not a plain number in range, including one with a leading space or a minus
    // sign, is replaced by the present moment, and the countdown starts again at its full 60 s.
    for (const char* text : notMoments) {
        store->setString("cd", text);
        const auto c = countdown();
        EXPECT_EQ(c.remaining, 60) << text;
        EXPECT_FALSE(c.ended) << text;
        EXPECT_EQ(store->getString("cd"), "639028224000000000") << text;
    }

    const char* notGameTimes[] = {"13/01/2026 00:00:00", "01/01/2026 24:00:00",  "02/29/2026 00:00:00",
                                  "1/1/2026 3:00:00",    "01/01/2026 03:00:00 ", "garbage"};
    // Game time differs here: an unreadable start gives 0 and is left in the store. The texts
    // include a month 13, an hour 24, a 29 February outside a leap year, missing leading zeros and
    // a trailing space.
    for (const char* text : notGameTimes) {
        store->setString("t", text);
        EXPECT_EQ(TimerUtils::GetTimeGame("t"), 0) << text;
        EXPECT_EQ(store->getString("t"), text) << "reading writes nothing";
    }
}

}  // namespace
