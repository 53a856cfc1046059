#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;
class AudioSource;
class AudioListener;
class TypeRegistry;

enum class AudioOutput {
    Device,    // the named device, else the default one, else a null output; silent without OpenAL
    Loopback,  // always the loopback device: reproducible output for tests and rendering
};

struct AudioOptions {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;
    bool capture = false;  // loopback: keep what is mixed
    size_t voices = AudioMixer::kDefaultVoices;
};

/// The world's audio: one device, the clips under "<resource root>/sounds", the voices, the
/// listener and the sources. At the end of every frame it moves the listener and the sources,
/// refills the music streams and, on a loopback device, mixes exactly that frame's real time
/// (kept in a buffer when capturing, else dropped).
class AudioSystem : public Subsystem {
public:
    /// Opens the device, registers the "clip" asset kind and adds the subsystem to `world`.
    static AudioSystem& install(World& world, const AudioOptions& options = {});
    /// The world's audio system, or null when it has none.
    static AudioSystem* of(const World& world);

    AudioSystem(std::string soundsDir, const AudioOptions& options);
    ~AudioSystem() override;

    AudioDevice& device() { return device_; }
    AudioMixer& mixer() { return *mixer_; }
    ClipLibrary& clips() { return clips_; }
    std::shared_ptr<const AudioClip> clip(std::string_view name) { return clips_.get(name); }

    /// Interleaved stereo at AudioDevice::kRate mixed so far (loopback with capture only).
    const std::vector<float>& captured() const { return captured_; }
    void clearCaptured() { captured_.clear(); }
    void setCapture(bool capture) { capture_ = capture; }
    /// Loopback: mixes `seconds` more outside the frame loop (a tail for a rendering).
    void mixFor(double seconds);

    void render() override;

    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void setListener(AudioListener* listener);
    void removeListener(AudioListener& listener);

private:
    void syncListener();
    void mixFrames(size_t frames);

    AudioDevice device_;
    ClipLibrary clips_;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<AudioSource*> sources_;  // enabled sources; each removes itself when disabled
    std::vector<AudioListener*> listeners_;
    bool capture_ = false;
    std::vector<float> captured_;
    std::vector<float> scratch_;
    double pendingFrames_ = 0.0;
};

/// Registers AudioSource and AudioListener.
void registerAudioComponents(TypeRegistry& r);

}  // namespace engine
