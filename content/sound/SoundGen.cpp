// nr_soundgen OUTDIR [--cache DIR] [NAME...]: synthesises the game's clips and writes each as
// OUTDIR/NAME.ogg (all of them when no name is given); a full run lists their names in
// OUTDIR/index.txt and removes any other file there. With a cache folder, a clip whose synthesised samples
// are unchanged since the last run keeps its file and is not encoded again, and DIR/levels.txt gets every
// clip's level before and after encoding.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/sound/ClipRecipes.h"
#include "content/sound/encode/VorbisEncoder.h"
#include "engine/audio/VorbisFile.h"

namespace fs = std::filesystem;

namespace {

constexpr float kEffectPeakDb = -3.0f;
constexpr float kMusicPeakDb = -9.0f;
/// Vorbis qualities: effects carry the transients; the long beds and music are mostly soft noise
/// and pads, which keep their character at a lower rate.
constexpr float kEffectQuality = 0.4f;
constexpr float kLongQuality = 0.0f;
constexpr double kLongAboveSeconds = 10.0;
/// The largest change of level encoding may make, in dB, before the build refuses the clip.
constexpr double kMaxLevelChangeDb = 0.5;

struct Level {
    double rmsDb = 0.0;
    double peakDb = 0.0;
};

template <typename T>
Level levelOf(const std::vector<T>& samples, double scale) {
    double sum = 0.0, peak = 0.0;
    for (T s : samples) {
        const double v = double(s) * scale;
        sum += v * v;
        peak = std::max(peak, std::fabs(v));
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    return {20.0 * std::log10(std::max(rms, 1e-9)), 20.0 * std::log10(std::max(peak, 1e-9))};
}

/// 64-bit FNV-1a over the samples and the settings they are encoded with.
uint64_t sourceHash(const std::vector<float>& samples, int channels, float quality, bool loop) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    mix(samples.data(), samples.size() * sizeof(float));
    mix(&channels, sizeof channels);
    mix(&quality, sizeof quality);
    mix(&loop, sizeof loop);
    mix(&soundgen::kLeadInFrames, sizeof soundgen::kLeadInFrames);
    mix(&soundgen::kEncoderRevision, sizeof soundgen::kEncoderRevision);
    return h;
}

struct Outcome {
    bool ok = false;
    bool encoded = false;
    std::string record;  // "NAME HASH RMS_BEFORE RMS_AFTER PEAK_BEFORE PEAK_AFTER"
};

Outcome generate(const soundgen::ClipRecipe& recipe, const fs::path& dir, const fs::path& cache) {
    Outcome out;
    soundgen::Signal signal = recipe.make();
    signal.normalizePeak(recipe.music ? kMusicPeakDb : kEffectPeakDb);
    std::vector<float> samples(signal.frames() * size_t(signal.channels()));
    for (size_t f = 0; f < signal.frames(); ++f)
        for (int c = 0; c < signal.channels(); ++c)
            samples[f * size_t(signal.channels()) + size_t(c)] = signal.at(f, c);
    const float quality = signal.seconds() > kLongAboveSeconds ? kLongQuality : kEffectQuality;
    const uint64_t hash = sourceHash(samples, signal.channels(), quality, recipe.loops());
    char hashText[17];
    std::snprintf(hashText, sizeof hashText, "%016llx", static_cast<unsigned long long>(hash));
    const fs::path file = dir / (std::string(recipe.name) + ".ogg");
    const fs::path record = cache.empty() ? fs::path() : cache / (std::string(recipe.name) + ".txt");

    if (!record.empty() && fs::exists(file)) {
        std::ifstream in(record);
        std::string line;
        if (std::getline(in, line) && line.rfind(std::string(recipe.name) + " " + hashText + " ", 0) == 0) {
            out.ok = true;
            out.record = line;
            return out;
        }
    }
    if (const engine::Status written = soundgen::writeOggVorbis(
            file.string(), signal.channels(), soundgen::kRate, samples, quality, recipe.loops());
        !written) {
        std::fprintf(stderr, "nr_soundgen: %s\n", written.error().c_str());
        return out;
    }
    // Read back as the game reads it: the length must be exact and the level kept.
    engine::VorbisFile decoded;
    std::vector<int16_t> pcm;
    const engine::Status opened = decoded.open(file.string());
    if (!opened || !decoded.readAll(pcm)) {
        std::fprintf(stderr, "nr_soundgen: %s does not read back: %s\n", file.c_str(),
                     opened.error().c_str());
        return out;
    }
    const Level before = levelOf(samples, 1.0), after = levelOf(pcm, 1.0 / 32767.0);
    if (decoded.frames() != signal.frames() || decoded.channels() != signal.channels() ||
        std::fabs(after.rmsDb - before.rmsDb) > kMaxLevelChangeDb) {
        std::fprintf(stderr, "nr_soundgen: %s reads back as %zu frames at %.2f dB RMS, not %zu at %.2f dB\n",
                     file.c_str(), decoded.frames(), after.rmsDb, signal.frames(), before.rmsDb);
        return out;
    }
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(3);
    line << recipe.name << ' ' << hashText << ' ' << before.rmsDb << ' ' << after.rmsDb << ' '
         << before.peakDb << ' ' << after.peakDb;
    out.record = line.str();
    if (!record.empty()) {
        std::ofstream o(record);
        o << out.record << '\n';
    }
    out.ok = out.encoded = true;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: nr_soundgen OUTDIR [--cache DIR] [NAME...]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::path cache;
    std::vector<const char*> names;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc) {
            cache = argv[++i];
        } else {
            names.push_back(argv[i]);
        }
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!cache.empty()) fs::create_directories(cache, ec);

    std::vector<const soundgen::ClipRecipe*> wanted;
    for (const auto& recipe : soundgen::clipRecipes()) {
        const bool listed = std::any_of(names.begin(), names.end(),
                                        [&](const char* n) { return std::strcmp(n, recipe.name) == 0; });
        if (names.empty() || listed) wanted.push_back(&recipe);
    }
    if (wanted.size() != names.size() && !names.empty()) {
        std::fprintf(stderr, "nr_soundgen: unknown clip name among the arguments\n");
        return 2;
    }

    std::vector<Outcome> outcomes(wanted.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < wanted.size();) outcomes[i] = generate(*wanted[i], dir, cache);
        });
    }
    for (auto& t : pool) t.join();
    if (!std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.ok; })) return 1;

    if (!cache.empty()) {
        std::ofstream levels(cache / "levels.txt");
        levels << "# clip source rms_before_db rms_after_db peak_before_db peak_after_db\n";
        for (const Outcome& o : outcomes) levels << o.record << '\n';
    }
    const auto encoded =
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.encoded; });
    std::printf("nr_soundgen: %zu clips, %zu encoded, the others unchanged\n", outcomes.size(),
                size_t(encoded));

    if (names.empty()) {
        // The folder is the generator's own: what an earlier build left there is not packed.
        std::vector<std::string> keep = {"index.txt"};
        for (const auto& recipe : soundgen::clipRecipes()) keep.push_back(std::string(recipe.name) + ".ogg");
        std::vector<fs::path> stale;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() &&
                std::find(keep.begin(), keep.end(), entry.path().filename().string()) == keep.end())
                stale.push_back(entry.path());
        for (const auto& path : stale) fs::remove(path, ec);
        std::ofstream index(dir / "index.txt");
        for (const auto& recipe : soundgen::clipRecipes()) index << recipe.name << '\n';
        if (!index) {
            std::fprintf(stderr, "nr_soundgen: cannot write %s\n", (dir / "index.txt").c_str());
            return 1;
        }
    }
    return 0;
}
