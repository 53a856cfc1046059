#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Every input that ever crashed a fuzz target, and the seed corpus, run through the target
// again under the sanitizers of this build: one that fails again aborts the test.
TEST(FuzzReplay, EveryKeptInputRunsCleanThroughItsTarget) {
    int replayed = 0;
    for (const FuzzTarget& target : fuzzTargets()) {
        for (const char* kept : {"crashes", "corpus"}) {
            const fs::path folder = fs::path(NR_FUZZ_DIR) / kept / target.name;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
                SCOPED_TRACE(entry.path().string());
                std::ifstream in(entry.path(), std::ios::binary);
                const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
                ++replayed;
            }
        }
    }
    EXPECT_GT(replayed, 0) << "the seed corpus is missing";
}

}  // namespace
