// nr_soundgen OUTDIR [NAME...]: synthesises the game's clips into OUTDIR/NAME.wav (all of them when
// no name is given) and, for a full run, lists their names in OUTDIR/index.txt.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/sound/ClipRecipes.h"
#include "engine/audio/WavFile.h"

namespace {

constexpr float kEffectPeakDb = -3.0f;
constexpr float kMusicPeakDb = -9.0f;

bool generate(const soundgen::ClipRecipe& recipe, const std::filesystem::path& dir) {
    soundgen::Signal signal = recipe.make();
    signal.normalizePeak(recipe.music ? kMusicPeakDb : kEffectPeakDb);
    // The seed follows the name, so every build writes the same bytes.
    uint32_t seed = 2166136261u;
    for (const char* c = recipe.name; *c; ++c) seed = (seed ^ uint8_t(*c)) * 16777619u;
    const std::vector<int16_t> pcm = signal.toPcm16(seed);
    std::string error;
    const std::string path = (dir / (std::string(recipe.name) + ".wav")).string();
    if (!engine::WavFile::write(path, signal.channels(), soundgen::kRate, pcm, &error)) {
        std::fprintf(stderr, "nr_soundgen: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nr_soundgen OUTDIR [NAME...]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::vector<const soundgen::ClipRecipe*> wanted;
    for (const auto& recipe : soundgen::clipRecipes()) {
        const bool listed = std::any_of(argv + 2, argv + argc,
                                        [&](const char* n) { return std::strcmp(n, recipe.name) == 0; });
        if (argc == 2 || listed) wanted.push_back(&recipe);
    }
    if (wanted.size() != size_t(std::max(0, argc - 2)) && argc > 2) {
        std::fprintf(stderr, "nr_soundgen: unknown clip name among the arguments\n");
        return 2;
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < wanted.size();) {
                if (!generate(*wanted[i], dir)) ok = false;
            }
        });
    }
    for (auto& t : pool) t.join();
    if (!ok) return 1;

    if (argc == 2) {
        std::ofstream index(dir / "index.txt");
        for (const auto& recipe : soundgen::clipRecipes()) index << recipe.name << '\n';
        if (!index) {
            std::fprintf(stderr, "nr_soundgen: cannot write %s\n", (dir / "index.txt").c_str());
            return 1;
        }
    }
    return 0;
}
