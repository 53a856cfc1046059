/*
 * Keeps gift days, countdown starts and start moments as text in the current world's settings
 * store, and works out from the local wall clock how much time has gone by. Each public method
 * fetches the store first and gives up when there is none. Stored dates and moments are parsed
 * strictly and then compared with the present one, dates by calendar order and moments as ticks.
 * Nothing is cached between calls, so the stored text is the only state. The kinds of text do not
 * parse as one another, so a key should serve one purpose.
 */
#include "kit/utils/TimerUtils.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"

namespace {

constexpr long long kTicksPerSecond = 10'000'000;
constexpr long long kTicksPerDay = 86'400 * kTicksPerSecond;
/// Days from 1 January of year 1 to 1 January 1970.
constexpr long long kDaysBeforeUnixEpoch = 719'162;
/// The last tick of 31 December 9999: a stored start beyond it is not a moment.
constexpr long long kMaxTicks = 3'155'378'975'999'999'999;

// Sunday comes first because `weekday` numbers it 0 and its result is the index here. The names
// are also part of the stored format, so changing one makes dates already saved unreadable.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

// The defaulted comparison goes through the members in declaration order, so year, month, day must
// stay in this order for the later-day tests: 31 December 2025 is less than 1 January 2026 by the
// year alone.
struct Date {
    int year = 1;
    int month = 1;
    int day = 1;
    auto operator<=>(const Date&) const = default;
};

struct Moment {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    long long subTicks = 0;
};

/// Days since 1 January 1970 of a proleptic Gregorian date.
long long daysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end, so January and
    // February belong to the year before. For 1 January 1970, y becomes 1969, era 4, yoe 369, doy
    // 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

bool isValid(const Date& d) {
    // The month range is tested before `daysInMonth` is called, because that function uses the
    // month as a table index.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

/// 0 = Sunday.
int weekday(const Date& d) {
    const long long w = (daysFromCivil(d.year, d.month, d.day) + 4) % 7;  // 1 January 1970 was a Thursday
    // The remainder is negative for most dates before 1970 and has to be moved into 0 to 6: 1
    // December 1969 is day -31, -27 % 7 is -6, and adding 7 gives 1, Monday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// Counts from the local clock reading with no zone offset, so a result may only be compared with
// another local one. Midnight of 1 January 1970 gives 719162 * 864'000'000'000 =
// 621'355'968'000'000'000.
long long ticksOf(const Moment& m) {
    const long long days = daysFromCivil(m.date.year, m.date.month, m.date.day) + kDaysBeforeUnixEpoch;
    return days * kTicksPerDay + (m.hour * 3600LL + m.minute * 60LL + m.second) * kTicksPerSecond +
           m.subTicks;
}

Moment localNow() {
    using namespace std::chrono;
    const auto now = engine::clock::now();
    // Rounding down rather than toward zero keeps `now - whole` from going negative, even for a
    // clock before 1970.
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    tzset();  // localtime_r need not set up the time zone itself
    std::tm tm{};
    localtime_r(&t, &tm);
    Moment m;
    // `tm_year` counts from 1900 and `tm_mon` from 0, while `Date` holds the full year and months
    // from 1.
    m.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec;
    // The rest of the second in ticks, from 0 to 9'999'999: a quarter of a second is 2'500'000.
    m.subTicks = duration_cast<duration<long long, std::ratio<1, kTicksPerSecond>>>(now - whole).count();
    return m;
}

/// A decimal number of 1 to `maxDigits` digits and nothing else.
std::optional<int> digits(std::string_view s, size_t maxDigits) {
    // The length limit also keeps the sum below within an int; the callers here allow at most 4
    // digits, so 9999 is the largest result.
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Matches whole names in exact case. Callers must test for -1 before they use the result as a
// position.
template <size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view s) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<int>(i);
    return -1;
}

std::string longDate(const Date& d) {
    return fmt::format("{}, {} {}, {}", kWeekdays[static_cast<size_t>(weekday(d))],
                       kMonths[static_cast<size_t>(d.month - 1)], d.day, d.year);
}

/// Reads back exactly what `longDate` writes; a weekday that does not fit the date is no date.
std::optional<Date> parseLongDate(std::string_view s) {
    // The text is cut from the left: "Wednesday, December 23, 2026" yields "Wednesday", then
    // "December", then "23", and leaves "2026" for the year.
    const size_t afterWeekday = s.find(", ");
    if (afterWeekday == std::string_view::npos) return std::nullopt;
    const int wd = indexOf(kWeekdays, s.substr(0, afterWeekday));
    s.remove_prefix(afterWeekday + 2);
    const size_t afterMonth = s.find(' ');
    if (wd < 0 || afterMonth == std::string_view::npos) return std::nullopt;
    const int month = indexOf(kMonths, s.substr(0, afterMonth));
    s.remove_prefix(afterMonth + 1);
    const size_t afterDay = s.find(", ");
    if (month < 0 || afterDay == std::string_view::npos) return std::nullopt;
    const auto day = digits(s.substr(0, afterDay), 2);
    const auto year = digits(s.substr(afterDay + 2), 4);
    if (!day || !year) return std::nullopt;
    const Date d{*year, month + 1, *day};
    // The range check runs first, so the weekday is computed only for dates that exist; 30
    // February is turned away before that.
    if (!isValid(d) || weekday(d) != wd) return std::nullopt;
    return d;
}

std::string gameTimeText(const Moment& m) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", m.date.month, m.date.day, m.date.year, m.hour,
                       m.minute, m.second);
}

/// "MM/dd/yyyy HH:mm:ss", every field with exactly its digits.
std::optional<Moment> parseGameTime(std::string_view s) {
    // The length is tested first, which makes the fixed positions after it valid to index. With
    // the separators in place, each field below is cut at its full width.
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    const auto month = digits(s.substr(0, 2), 2);
    const auto day = digits(s.substr(3, 2), 2);
    const auto year = digits(s.substr(6, 4), 4);
    const auto hour = digits(s.substr(11, 2), 2);
    const auto minute = digits(s.substr(14, 2), 2);
    const auto second = digits(s.substr(17, 2), 2);
    if (!month || !day || !year || !hour || !minute || !second) return std::nullopt;
    Moment m;
    m.date = {*year, *month, *day};
    m.hour = *hour;
    m.minute = *minute;
    m.second = *second;
    if (!isValid(m.date) || m.hour > 23 || m.minute > 59 || m.second > 59) return std::nullopt;
    return m;
}

std::optional<long long> parseTicks(std::string_view s) {
    long long v = 0;
    // `end` must reach the end of the text, so "12x" is refused although 12 was read. A minus sign
    // does parse, and is caught by the test for negative values; a number too large for the type
    // sets `ec`.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > kMaxTicks)
        return std::nullopt;
    return v;
}

engine::SettingsStore* store(const std::string& key) {
    engine::World* w = engine::World::current();
    engine::SettingsStore* s = w ? w->settings() : nullptr;
    if (!s) engine::log::error("[TimerUtils] - no settings store for '{}'", key);
    return s;
}

std::string text(engine::SettingsStore& s, const std::string& key) {
    return s.getString(key);
}

void call(const TimerUtils::KeyCallback& cb, const std::string& key) {
    if (cb) cb(key);
}

}  // namespace

void TimerUtils::DailyGift(const std::string& key, const KeyCallback& nextDayCallback) {
    engine::SettingsStore* s = store(key);
    if (!s) return;
    const Date today = localNow().date;
    const auto last = parseLongDate(text(*s, key));
    // Only a later day counts. If the clock is set back, today is smaller than the stored day and
    // no callback comes until that day has passed.
    if (!last || today > *last) {
        // The callback runs before the new day is written, so one that reads the key still sees
        // the old text.
        call(nextDayCallback, key);
        s->setString(key, longDate(today));
    }
}

void TimerUtils::GiftInDay(const std::string& key, const KeyCallback& nextDayCallback) {
    engine::SettingsStore* s = store(key);
    if (!s) return;
    // The taken flag sits beside the date under this suffix. `SetGiftInDayReceived` builds the
    // same name to write 1, so the two must change together.
    const std::string taken = key + "_a";
    const Date today = localNow().date;
    auto last = parseLongDate(text(*s, key));
    if (!last) {
        call(nextDayCallback, key);
        s->setString(key, longDate(today));
        // Taking today as the stored day keeps the later-day branch below from running as well on
        // a first call.
        last = today;
    }
    const auto flag = s->get(taken);
    const auto* n = flag ? std::get_if<long long>(&*flag) : nullptr;
    // A missing flag, a value of another type and 0 all count as not taken.
    if (!n || *n == 0) call(nextDayCallback, key);
    // With the flag still 1 from an earlier day, the test above stays silent; this branch then
    // makes the call and clears the flag, so further calls that day go through the test above.
    if (today > *last) {
        call(nextDayCallback, key);
        s->setInt(taken, 0);
        s->setString(key, longDate(today));
    }
}

void TimerUtils::SetGiftInDayReceived(const std::string& key) {
    if (engine::SettingsStore* s = store(key)) s->setInt(key + "_a", 1);
}

void TimerUtils::CountDownTime(const std::string& key, int time, const TimeCallback& timeCallback,
                               const KeyCallback& endTimeCallback) {
    engine::SettingsStore* s = store(key);
    if (!s) return;
    // The clock is read once, so a first call stores and compares the same moment: elapsed is 0
    // and the full `time` is reported.
    const long long now = ticksOf(localNow());
    auto start = parseTicks(text(*s, key));
    if (!start) {
        s->setString(key, std::to_string(now));
        start = now;
    }
    const long long elapsed = now - *start;
    // The report drops the fraction of a second, while the end test compares ticks. With a `time`
    // of 60, both 60.0 and 60.5 seconds elapsed report 0, but only the latter calls
    // `endTimeCallback`.
    if (timeCallback) timeCallback(key, time - elapsed / kTicksPerSecond);
    if (elapsed > time * kTicksPerSecond) call(endTimeCallback, key);
}

void TimerUtils::InitCountdown(const std::string& key) {
    engine::SettingsStore* s = store(key);
    if (s && text(*s, key).empty()) s->setString(key, std::to_string(ticksOf(localNow())));
}

void TimerUtils::ResetCountDown(const std::string& key) {
    engine::SettingsStore* s = store(key);
    if (s && !text(*s, key).empty()) s->setString(key, std::to_string(ticksOf(localNow())));
}

void TimerUtils::DeleteCountDown(const std::string& key) {
    if (engine::SettingsStore* s = store(key)) s->deleteKey(key);
}

void TimerUtils::SetTimeGame(const std::string& key) {
    engine::SettingsStore* s = store(key);
    if (s && text(*s, key).empty()) s->setString(key, gameTimeText(localNow()));
}

void TimerUtils::ResetTimeGame(const std::string& key) {
    if (engine::SettingsStore* s = store(key)) s->setString(key, gameTimeText(localNow()));
}

long long TimerUtils::GetTimeGame(const std::string& key) {
    engine::SettingsStore* s = store(key);
    if (!s) return 0;
    const auto start = parseGameTime(text(*s, key));
    // The stored text holds whole seconds, so counting begins at the start of its second: a moment
    // stored at 12:00:00.7 and read at 12:00:01.2 gives 12'000'000 ticks.
    return start ? ticksOf(localNow()) - ticksOf(*start) : 0;
}
