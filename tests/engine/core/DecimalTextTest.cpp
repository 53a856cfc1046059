/*
 * Checks that decimal text is read the same way while a locale with a decimal comma is active. One
 * test runs a table of accepted and refused spellings through both the float and the double
 * parser. The other formats random numbers in their shortest form and expects the same bits back.
 */
#include "engine/core/DecimalText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "tests/support/CommaLocale.h"

namespace engine {
namespace {

TEST(DecimalText, ReadsPointDecimalsAndRefusesTheRestUnderACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.why();
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // An empty value means that both parsers must refuse the text. Partial matches are refused
    // too: "1.5abc" does not read as 1.5, and "1e400" is out of range rather than infinite.
    const std::vector<Case> cases = {
        {"0.5", 0.5}, {"-12.25", -12.25}, {"1e3", 1000.0}, {"2.5E-1", 0.25},     {".5", 0.5}, {"5.", 5.0},
        {"-0", -0.0}, {"007", 7.0},       {"1e+2", 100.0}, {"100000", 100000.0}, {"0,5", {}}, {"1,5e2", {}},
        {"", {}},     {"-", {}},          {".", {}},       {"+1", {}},           {" 1", {}},  {"1 ", {}},
        {"1e", {}},   {"1e+", {}},        {"0x10", {}},    {"inf", {}},          {"nan", {}}, {"1.5abc", {}},
        {"--1", {}},  {"1.2.3", {}},      {"1e400", {}},   {"-1e400", {}},       {"e5", {}},  {"1_000", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> d = parseDecimalDouble(c.text);
        const std::optional<float> f = parseDecimalFloat(c.text);
        ASSERT_EQ(d.has_value(), c.value.has_value());
        ASSERT_EQ(f.has_value(), c.value.has_value());
        if (!c.value) continue;
        EXPECT_EQ(*d, *c.value);
        // -0.0 == 0.0 holds, so the comparison above cannot tell whether the sign of "-0" was
        // kept.
        EXPECT_EQ(std::signbit(*d), std::signbit(*c.value));
        EXPECT_EQ(*f, float(*c.value));
    }
    // Beyond a float's range, yet a double.
    EXPECT_FALSE(parseDecimalFloat("1e39"));
    EXPECT_EQ(parseDecimalDouble("1e39"), 1e39);
}

TEST(DecimalText, ShortestFormsReadBackBitForBitUnderACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.active()) << comma.why();
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 bits(7);
    int floats = 0, doubles = 0;
    while (floats < 2000 || doubles < 2000) {
        const std::uint64_t b = bits();
        const float f = std::bit_cast<float>(std::uint32_t(b));
        // Random bits may also form NaN, infinity, zero or a subnormal; those are skipped without
        // being counted, and the loop goes on until each type has 2000 normal values.
        if (floats < 2000 && std::isnormal(f)) {
            const std::string text = fmt::format("{}", f);
            const std::optional<float> back = parseDecimalFloat(text);
            ASSERT_TRUE(back) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << text;
            ++floats;
        }
        const double d = std::bit_cast<double>(b);
        if (doubles < 2000 && std::isnormal(d)) {
            const std::string text = fmt::format("{}", d);
            const std::optional<double> back = parseDecimalDouble(text);
            ASSERT_TRUE(back) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), b) << text;
            ++doubles;
        }
    }
    // A scene dump writes a float in its shortest form, whatever the locale.
    EXPECT_EQ(jsonFloat(1.6f).get<double>(), 1.6);
    // -0.25 is exact in binary, so plain widening would pass here. It would not pass for 1.6f,
    // which widens to about 1.60000002.
    EXPECT_EQ(jsonFloat(-0.25f).get<double>(), -0.25);
}

}  // namespace
}  // namespace engine
