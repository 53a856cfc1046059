/*
 * Checks the clock texts made from seconds, by a table of inputs and expected strings, and the
 * form and uniqueness of generated ids.
 */
#include <gtest/gtest.h>

#include <set>

#include "kit/utils/StringUtils.h"

namespace {

TEST(StringUtils, ClockTextTable) {
    struct Case {
        std::string got, want;
    };
    // Larger units are dropped, not carried: 3725 s is 1 h 2 min 5 s and reads "02:05", and 90000
    // s is 25 h and reads "01:00:00". Milliseconds are rounded before the split, so 0.9996 s
    // becomes a full second. For -65 both parts keep the sign.
    const Case cases[] = {
        {StringUtils::ConvertSecondTo_M_S(0), "00:00"},
        {StringUtils::ConvertSecondTo_M_S(59), "00:59"},
        {StringUtils::ConvertSecondTo_M_S(60), "01:00"},
        {StringUtils::ConvertSecondTo_M_S(3599), "59:59"},
        {StringUtils::ConvertSecondTo_M_S(3600), "00:00"},
        {StringUtils::ConvertSecondTo_M_S(3725), "02:05"},
        {StringUtils::ConvertSecondTo_M_S(-65), "-01:-05"},
        {StringUtils::ConvertSecondTo_H_M_S(90000), "01:00:00"},
        {StringUtils::ConvertSecondTo_M_S_MS(61.25f), "01:01:250"},
        {StringUtils::ConvertSecondTo_M_S_MS(0.9996f), "00:01:000"},
        {StringUtils::ConvertSecondTo_D_H_M_S(90061.0f), "01:01:01:01"},
        {StringUtils::ConvertSecondTo_D_H_M_S(100.0f * 86400.0f), "100:00:00:00"},
        {StringUtils::ConvertSecondTo_M(300), "00:05"},
        {StringUtils::ConvertSecondTo_M_Single(300), "5"},
        {StringUtils::ConvertSecondTo_S(75), "15"},
        {StringUtils::ConvertSecondTo_S(-1.0f), "-01"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StringUtils, UniqueIdsAre15HexDigitsAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = StringUtils::GenerateUniqueId();
        ASSERT_EQ(id.size(), 15u);
        for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
        seen.insert(id);
    }
    // A set keeps one copy of equal ids, so a repeat would make it smaller than 200.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
