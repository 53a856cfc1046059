#include "kit/utils/StringUtils.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

/// The parts of a duration, each truncated toward zero (negative for a negative duration).
struct Parts {
    long long days, hours, minutes, seconds, millis;
};

Parts split(double seconds) {
    const double scaled = seconds * 1000.0 + (seconds < 0 ? -0.5 : 0.5);
    const long long ms = static_cast<long long>(std::trunc(scaled));
    return {ms / 86'400'000, (ms / 3'600'000) % 24, (ms / 60'000) % 60, (ms / 1000) % 60, ms % 1000};
}

/// At least `width` digits with leading zeros; a negative value gets its sign before the digits.
std::string pad(long long v, int width) {
    const unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return fmt::format("{}{:0{}}", v < 0 ? "-" : "", magnitude, width);
}

}  // namespace

std::string StringUtils::ConvertSecondTo_D_H_M_S(float seconds) {
    const Parts p = split(seconds);
    return pad(p.days, 2) + ":" + pad(p.hours, 2) + ":" + pad(p.minutes, 2) + ":" + pad(p.seconds, 2);
}

std::string StringUtils::ConvertSecondTo_H_M_S(int seconds) {
    const Parts p = split(seconds);
    return pad(p.hours, 2) + ":" + pad(p.minutes, 2) + ":" + pad(p.seconds, 2);
}

std::string StringUtils::ConvertSecondTo_M_S(int seconds) {
    const Parts p = split(seconds);
    return pad(p.minutes, 2) + ":" + pad(p.seconds, 2);
}

std::string StringUtils::ConvertSecondTo_M_S_MS(float seconds) {
    const Parts p = split(seconds);
    return pad(p.minutes, 2) + ":" + pad(p.seconds, 2) + ":" + pad(p.millis, 3);
}

std::string StringUtils::ConvertSecondTo_M(float seconds) {
    return pad(0, 2) + ":" + pad(split(seconds).minutes, 2);
}

std::string StringUtils::ConvertSecondTo_M_Single(float seconds) {
    return std::to_string(split(seconds).minutes);
}

std::string StringUtils::ConvertSecondTo_S(float seconds) {
    return pad(split(seconds).seconds, 2);
}

std::string StringUtils::GenerateUniqueId() {
    static std::mt19937_64 gen{std::random_device{}()};
    const uint64_t hi = gen();
    const uint64_t lo = gen();
    // Written as 8-4-4-4-12 groups and the dashes removed, that is the 32 digits in order.
    const std::string hex = fmt::format("{:016x}{:016x}", hi, lo);
    return hex.substr(0, 15);
}
