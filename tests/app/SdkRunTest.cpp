// The real executable, headless, with each way the local SDKs can answer.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

using Outcome = test::BinaryRun;

// The streams are not asked for separately here, so the tests look for log lines and command
// output in the same text.
Outcome nightrun(const std::string& args) {
    return test::runGame(NR_NIGHTRUN_BIN, args);
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SdkRun, AFilledRunLogsTheStartUpAndItsEventsLandInTheTable) {
    test::TempDir data;
    const std::string dir = " --data-dir " + data.path().string();
    const Outcome run = nightrun("--headless --seconds 8 --ads fill" + dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Only the presence of each line is checked, not the order in which they appear.
    for (const char* line : {"the local SDKs answer 'fill'", "Enabling data collection.",
                             "Qxv - START UMP (Debug) False", "Qxv REQUEST ADS", "Qxv Admob Init Success",
                             "Banner ad loaded", "(RequestAndShowStartGame) - Success",
                             "(LoadOpenAds) - Success", "Interstitial ad loaded with response"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // the secrets appear only shortened
    EXPECT_EQ(run.output.find("nrAttrKey4Hq8LmW2xZp7Tc"), std::string::npos);

    const Outcome list = nightrun("events list" + dir);
    ASSERT_EQ(list.exitCode, 0);
    // The spaces around the name match a whole column. Without them the search for ad_impression
    // on the next line would also hit ad_impression_abi.
    EXPECT_EQ(count(list.output, "  ad_impression_abi  "), 1u) << list.output;
    EXPECT_EQ(count(list.output, "  ad_impression  "), 1u);
    // Here the bare name is counted on purpose: had the filter let the ad_impression_abi row
    // through, the count would be 2.
    EXPECT_EQ(count(nightrun("events list --name ad_impression" + dir).output, "ad_impression"), 1u);
    // Two is the whole table, one row for each of the names above, so the run recorded no other
    // event.
    EXPECT_EQ(nightrun("events clear" + dir).output, "removed 2 events\n");
    EXPECT_EQ(nightrun("events list" + dir).output, "");
}

TEST(SdkRun, WithoutFillNothingCallsBackAndNothingBreaks) {
    // Each mode must end with exit code 0. Only nofill and fail have their messages checked as
    // well; slow and random just have to come through the run.
    for (const char* mode : {"nofill", "fail", "slow", "random"}) {
        SCOPED_TRACE(mode);
        test::TempDir data;
        const std::string dir = " --data-dir " + data.path().string();
        // The seed is fixed so that a failure in the random mode can be run again with the same
        // one.
        const Outcome run =
            nightrun(std::string("--headless --seconds 20 --ads ") + mode + " --ads-seed 3" + dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (std::string(mode) == "nofill") {
            EXPECT_NE(run.output.find("(LoadOpenAds) - Failed: Code: 3, Message: No fill"),
                      std::string::npos);
            EXPECT_EQ(nightrun("events list" + dir).output, "");  // no impression, no revenue
        }
        if (std::string(mode) == "fail") {
            EXPECT_NE(run.output.find("Qxv ERROR 1: "), std::string::npos);
            EXPECT_NE(run.output.find("Could not resolve all Firebase dependencies"), std::string::npos);
            EXPECT_NE(run.output.find("Qxv Admob Init Success"), std::string::npos);  // started anyway
        }
    }
}

TEST(SdkRun, AWrongAnswerConfigurationIsRefusedWithItsField) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // A wrong value is reported by its dotted path in the file, here answers.rewarded_show. 1e400
    // is well formed but larger than a double can hold (about 1.8e308), so it is refused while
    // parsing. The deep nesting is balanced, so only its depth can be the reason for the refusal.
    const Case cases[] = {
        {"an unknown answer", R"({"answers": {"rewarded_show": "sometimes"}})", "answers.rewarded_show"},
        {"a number beyond a double", R"({"latency": 1e400})", "not valid JSON"},
        {"nested 200,000 deep",
         R"({"answers": )" + std::string(200'000, '[') + std::string(200'000, ']') + "}",
         "nested deeper than"},
    };
    for (const Case& c : cases) {
        // The folder holds both the answers file and the profile, and is new for each case, so no
        // case sees what an earlier one left.
        test::TempDir data;
        const auto config = data.write("answers.json", c.text);
        const Outcome run = nightrun("--headless --frames 1 --ads-config " + config.string() +
                                     " --data-dir " + data.path().string());
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("answers.json"), std::string::npos) << c.name << ": the file is named";
    }
}

}  // namespace
