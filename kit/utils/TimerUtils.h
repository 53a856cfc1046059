#pragma once
#include <functional>
#include <string>

/// Wall-clock facts kept in the settings store under keys the caller chooses: once-a-day gifts,
/// countdowns that run on while the app is closed, and a stored start moment. Dates and moments
/// are local (the process's time zone); the clock is `engine::clock::now()`.
///
/// A stored text that is not a date, or not a moment, is treated as absent: the gift day or the
/// countdown starts over.
class TimerUtils {
public:
    using KeyCallback = std::function<void(const std::string& key)>;
    using TimeCallback = std::function<void(const std::string& key, long long remainingSeconds)>;

    /// Calls back on the first call ever and on the first call of each later local day. The day
    /// is stored under `key` as an English long date ("Wednesday, December 23, 2026").
    static void DailyGift(const std::string& key, const KeyCallback& nextDayCallback);
    /// Calls back on every call while the current day's gift has not been taken (twice on the
    /// very first call); `SetGiftInDayReceived` stops it until the next local day.
    static void GiftInDay(const std::string& key, const KeyCallback& nextDayCallback);
    static void SetGiftInDayReceived(const std::string& key);

    /// Reports the seconds left of a countdown of `time` seconds started at the first call (they
    /// go negative once it is over), and calls `endTimeCallback` on every call once more than
    /// `time` seconds have passed. The start is stored as the decimal tick count (100 ns units
    /// since 1 January of year 1) of the local moment.
    static void CountDownTime(const std::string& key, int time, const TimeCallback& timeCallback,
                              const KeyCallback& endTimeCallback);
    /// Starts the countdown only when none is stored.
    static void InitCountdown(const std::string& key);
    /// Restarts the countdown only when one is stored.
    static void ResetCountDown(const std::string& key);
    static void DeleteCountDown(const std::string& key);

    /// Stores the local moment as "MM/dd/yyyy HH:mm:ss" when nothing is stored.
    static void SetTimeGame(const std::string& key);
    /// Stores the local moment always.
    static void ResetTimeGame(const std::string& key);
    /// Ticks since the stored moment; 0 when none (or no readable one) is stored.
    static long long GetTimeGame(const std::string& key);
};
