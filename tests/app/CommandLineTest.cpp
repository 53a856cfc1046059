/*
 * Starts the real executable with bad or telling arguments and reads its exit code and output. The
 * first test expects each bad value to be refused with a message that names it; the second follows
 * the run's seed from the log line into the SDKs' own line.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/TestSupport.h"

namespace {

TEST(CommandLine, NumbersOutOfTheirRangeAndOptionsThatCannotGoTogetherAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    test::TempDir dir;
    // The first script line is valid, so the expected far.txt:2 also proves that the message
    // counts lines from 1.
    const std::string script = dir.write("far.txt", "f0 key E down\nf2 axis leftx 5\n").string();
    const std::string wav = (dir.path() / "long.wav").string();
    const Case cases[] = {
        {{"--seed", "-1"}, "from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"--seed", "1.5"}, "not '1.5'"},
        {{"--ads-seed", "-3"}, "--ads-seed"},
        {{"--screenshot", (dir.path() / "x.png").string()}, "--screenshot needs a window"},
        {{"--at", "nan"}, "'nan' is not a number"},
        {{"--at", "inf"}, "'inf' is not a number"},
        {{"--at", "-1"}, "-1 is not between 0 and 86400"},
        {{"--fps", "-1"}, "--fps"},
        {{"--input-script", script}, "far.txt:2: axis value 5 is outside -1 to 1"},
        {{"sound", "render", "Scp", wav, "--seconds", "1e9"}, "1e9 is not between 0 and 300"},
        {{"sound", "render", "Scp", wav, "--seconds", "nan"}, "'nan' is not a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The added --headless is what makes the --screenshot row an error, and one frame ends the
        // run quickly should a bad value be accepted.
        args.insert(args.end(),
                    {"--headless", "--frames", "1", "--data-dir", (dir.path() / "data").string()});
        // The sound command is run with its own arguments alone, so the game options just added
        // are cut off again.
        if (c.args.front() == "sound") args.resize(c.args.size());
        SCOPED_TRACE(args.front() + " " + args[1]);
        const test::BinaryRun r = test::runGame(NR_NIGHTRUN_BIN, args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(wav));
    }
}

// Tests pass a seed through the shared helper; this one runs the game as a player starts it.
TEST(CommandLine, EachLaunchHasItsOwnSeedWhichItLogsAndTheSdksFollow) {
    test::TempDir dir;
    const std::string common = " --headless --frames 2 --data-dir " + (dir.path() / "data").string();
    std::vector<std::string> seeds;
    for (int i = 0; i < 2; ++i) {
        const test::BinaryRun r = test::runBinary(NR_NIGHTRUN_BIN, common);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const size_t at = r.output.find("[run] seed ");
        ASSERT_NE(at, std::string::npos) << r.output;
        std::string seed;
        // The prefix "[run] seed " is 11 characters long, so the digits start at at + 11.
        for (size_t c = at + 11; c < r.output.size() && std::isdigit(static_cast<unsigned char>(r.output[c]));
             ++c)
            seed += r.output[c];
        ASSERT_FALSE(seed.empty()) << r.output;
        EXPECT_NE(r.output.find("[run] seed " + seed + " (replay this run with --seed " + seed + ")"),
                  std::string::npos);
        seeds.push_back(seed);
        // The replay hint ends in "--seed N)", which does not contain "(seed N)", so this match
        // has to come from another part of the output.
        EXPECT_NE(r.output.find("(seed " + seeds.back() + ")"), std::string::npos) << "the SDKs' seed";
    }
    EXPECT_NE(seeds[0], seeds[1]);

    const test::BinaryRun fixed = test::runBinary(NR_NIGHTRUN_BIN, "--seed 42" + common);
    ASSERT_EQ(fixed.exitCode, 0) << fixed.output;
    EXPECT_NE(fixed.output.find("[run] seed 42 (replay this run with --seed 42)"), std::string::npos);
    EXPECT_NE(fixed.output.find("(seed 42)"), std::string::npos);
    // With both options given, the SDKs take 7 and not the run's 42.
    const test::BinaryRun own = test::runBinary(NR_NIGHTRUN_BIN, "--seed 42 --ads-seed 7" + common);
    EXPECT_NE(own.output.find("(seed 7)"), std::string::npos);
}

}  // namespace
