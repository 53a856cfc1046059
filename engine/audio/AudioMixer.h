#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisFile.h"

namespace engine {

class AudioDevice;

/// A playing sound, valid until that sound ends or is stopped (a stale handle reads as not playing).
struct VoiceHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

/// How a voice sounds. A spatial blend of 0 plays the clip as it is (no position, no distance
/// attenuation); above 0 a mono clip is placed at `position` and fades with distance, the
/// attenuation scaled by the blend. Stereo clips are never positioned.
struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool operator==(const VoiceParams&) const = default;
};

/// The voices of one device: OpenAL sources created on demand up to a fixed number, each playing
/// one clip, resident or streamed. Without a device the voices still run on the clock given to
/// update(), so playing states and clip ends behave the same, only silently.
/// A placed voice fades out over the last fifth of its `maxDistance` from the listener and beyond
/// it is not mixed at all: a placed one-shot that far away is not started, and a placed loop is
/// held still on its source (it still counts as playing) until the listener comes back in range.
class AudioMixer {
public:
    static constexpr size_t kDefaultVoices = 64;

    explicit AudioMixer(AudioDevice& device, size_t maxVoices = kDefaultVoices);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Starts `clip` from its beginning (its source sets off with the next update(), together with
    /// the others started meanwhile); an empty handle when every voice is busy.
    VoiceHandle play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params);
    void stop(VoiceHandle voice);
    void stopAll();
    bool isPlaying(VoiceHandle voice) const;
    /// Applies new settings to a playing voice.
    void set(VoiceHandle voice, const VoiceParams& params);
    /// Seconds played since the voice started (wrapping for a loop); 0 for a stale handle.
    float time(VoiceHandle voice) const;

    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    /// The listener's gain over everything heard (the master volume), at least 0.
    void setListenerGain(float gain);
    /// The gain OpenAL applies, or the one asked for when there is no device.
    float listenerGain() const;

    /// Starts the voices played since the last update, refills streams, restarts a stream that ran
    /// dry, and frees the voices that have ended.
    /// `seconds` advances the voices of a missing device.
    void update(float seconds);

    size_t activeVoices() const;
    /// Voices whose sources the device mixes now (active and within range).
    size_t audibleVoices() const;
    /// How much of a voice's volume reaches the listener for its distance alone: 1 for a flat
    /// voice or within 80 % of `maxDistance`, falling smoothly to 0 at `maxDistance`.
    float rangeGain(const VoiceParams& params) const;
    size_t maxVoices() const { return voices_.size(); }

private:
    static constexpr int kStreamBuffers = 4;
    static constexpr double kEndMargin = 0.05;  ///< seconds after its end a one-shot is freed
    static constexpr double kPumpEvery = 0.05;  ///< seconds between two refills of a stream
    static constexpr size_t kStreamFrames = 8192;

    /// What an OpenAL source was last given, so that unchanged settings are not sent again.
    struct SourceState {
        bool valid = false;
        float gain = 0.0f, pitch = 0.0f, rolloff = 0.0f, reference = 0.0f, maxDistance = 0.0f;
        bool looping = false, placed = false;
        glm::vec3 position{0.0f};
    };
    struct Voice {
        uint32_t generation = 1;
        bool active = false;
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double elapsed = 0.0;  // seconds of the clip played, by our clock
        VorbisFile stream;
        size_t streamFrame = 0;
        bool streamEnded = false;
        std::array<unsigned, kStreamBuffers> streamBuffers{};
        std::array<size_t, kStreamBuffers> streamBufferFrames{};
        size_t playedFrames = 0;  // frames of the stream's buffers already played
        bool parked = false;      // out of range: held still, not mixed
        bool starting = false;    // asked to play; its source starts with the next update
        double sincePump = 0.0;   // seconds since the stream was last refilled
        float gain = -1.0f;       // the gain last given to the source
        SourceState al;
    };

    Voice* find(VoiceHandle voice);
    const Voice* find(VoiceHandle voice) const;
    bool hasContext() const;
    static bool placed(const Voice& v);
    void apply(Voice& v);
    /// Follows the listener's distance: parks, resumes and fades a placed voice.
    void applyRange(Voice& v);
    /// Frees the voice; `stopSource` false when its source is known to have stopped already.
    void release(Voice& v, bool stopSource = true);
    void startPending();
    bool fill(Voice& v, unsigned buffer);
    void pumpStream(Voice& v);
    bool sourcePlaying(const Voice& v) const;

    AudioDevice& device_;
    std::vector<Voice> voices_;
    std::vector<int16_t> scratch_;
    float listenerGain_ = 1.0f;
    glm::vec3 listener_{0.0f};
    std::vector<unsigned> startIds_;
};

}  // namespace engine
