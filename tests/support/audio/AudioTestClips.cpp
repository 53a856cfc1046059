/*
 * Test clips are computed as interleaved float samples at 44100 Hz and encoded to Ogg Vorbis in
 * one folder, which the destructor removes only if this object made it. The free functions measure
 * sample buffers: peak reads all samples alike, while largestStep and rms pick one channel out of
 * interleaved stereo.
 */
#include "tests/support/audio/AudioTestClips.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/sound/encode/VorbisEncoder.h"

namespace engine::testing {

AudioTestClips::AudioTestClips() {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
    // folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "nr_audio_XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

AudioTestClips::AudioTestClips(const std::filesystem::path& dir) : dir_(dir.string()), owned_(false) {
    std::filesystem::create_directories(dir);
}

AudioTestClips::~AudioTestClips() {
    std::error_code ec;
    // The name is empty when mkdtemp failed, and then there is nothing to remove.
    if (owned_ && !dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

namespace {

// Clips are written as the game ships them, at a high quality so that levels stay close.
constexpr float kQuality = 0.8f;

void write(const std::string& path, int channels, const std::vector<float>& samples) {
    soundgen::writeOggVorbis(path, channels, 44100, samples, kQuality, false);
}

}  // namespace

void AudioTestClips::sine(const std::string& name, double hz, double seconds, int channels,
                          double amplitude) {
    // The fraction of a frame is cut off: 0.5 seconds gives 22050 frames, or 44100 samples in
    // stereo.
    const size_t frames = size_t(seconds * 44100);
    std::vector<float> samples(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / 44100.0);
        // Every channel gets the same value. In stereo, channel 1 of frame 3 lands at index 7.
        for (int c = 0; c < channels; ++c) samples[i * size_t(channels) + size_t(c)] = float(v);
    }
    write(dir_ + "/" + name + ".ogg", channels, samples);
}

void AudioTestClips::silence(const std::string& name, double seconds, int channels) {
    write(dir_ + "/" + name + ".ogg", channels,
          std::vector<float>(size_t(seconds * 44100) * size_t(channels), 0.0f));
}

float peak(const std::vector<float>& samples) {
    float p = 0.0f;
    for (float v : samples) p = std::max(p, std::fabs(v));
    return p;
}

float largestStep(const std::vector<float>& stereo, int channel) {
    float step = 0.0f;
    // Begins at the channel's second frame: for channel 1, index 3 is compared with index 1. Fewer
    // than two frames give 0.
    for (size_t i = 2 + size_t(channel); i < stereo.size(); i += 2)
        step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
    return step;
}

float rms(const std::vector<float>& stereo, int channel) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2, ++n) sum += double(stereo[i]) * stereo[i];
    // Samples of 0.5 and -0.5 give 0.5; a channel without samples gives 0 instead of a division by
    // zero.
    return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

}  // namespace engine::testing
