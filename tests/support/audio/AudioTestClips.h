#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

/// A temporary folder of small synthetic clips for the audio tests, in Ogg Vorbis as the game's
/// clips are, removed afterwards.
class AudioTestClips {
public:
    AudioTestClips();
    /// Writes into `dir` (created when missing), which it leaves in place.
    explicit AudioTestClips(const std::filesystem::path& dir);
    ~AudioTestClips();
    AudioTestClips(const AudioTestClips&) = delete;
    AudioTestClips& operator=(const AudioTestClips&) = delete;

    const std::string& dir() const { return dir_; }
    /// Writes NAME.ogg: a sine of `hz` at `amplitude` lasting `seconds`, mono or stereo.
    void sine(const std::string& name, double hz, double seconds, int channels = 1, double amplitude = 0.5);
    /// Writes NAME.ogg of silence.
    void silence(const std::string& name, double seconds, int channels = 1);

private:
    std::string dir_;
    bool owned_ = true;
};

/// The largest absolute sample.
float peak(const std::vector<float>& samples);
/// The largest absolute difference between neighbouring frames of one channel of interleaved stereo.
float largestStep(const std::vector<float>& stereo, int channel);
/// Root-mean-square level of one channel of interleaved stereo.
float rms(const std::vector<float>& stereo, int channel);

}  // namespace engine::testing
