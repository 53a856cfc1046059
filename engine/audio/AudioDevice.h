#pragma once
#include <atomic>
#include <cstddef>
#include <span>
#include <string>

namespace engine {

/// An OpenAL device with its one context. A playback device mixes on its own; a loopback device
/// mixes only when render() asks it to, which makes its output exactly reproducible.
class AudioDevice {
public:
    enum class Kind {
        None,      // no OpenAL at all: every call is skipped, the game runs silent
        Playback,  // a real (or the driver's null) output device
        Loopback,  // rendered by us, into a buffer or into nothing
    };

    static constexpr int kRate = 44100;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Tries the named device, then the default device, then a loopback device whose output is
    /// discarded. Logs one line when it could not open the named or default device.
    Kind openWithFallback(const std::string& deviceName);
    /// A loopback device rendering stereo float samples at kRate.
    bool openLoopback();
    void close();

    Kind kind() const { return kind_; }
    bool isOpen() const { return kind_ != Kind::None; }
    /// The device's name as OpenAL reports it, or why there is none.
    const std::string& description() const { return description_; }

    /// Makes this device's context the current one; false when there is no device.
    bool makeCurrent();

    /// Stops and restarts the device's output while the app is in the background
    /// (ALC_SOFT_pause_device); safe on any thread. False where the device cannot pause.
    bool pause();
    bool resume();
    bool paused() const { return paused_; }

    /// Loopback only: mixes out.size() / 2 stereo frames into `out`. Other kinds fill silence.
    void render(std::span<float> out);

private:
    bool makeContext(const int* attributes);

    Kind kind_ = Kind::None;
    // ALCdevice and ALCcontext; their struct names differ between OpenAL versions.
    void* device_ = nullptr;
    void* context_ = nullptr;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT, looked up at open
    std::atomic<bool> paused_{false};
    std::string description_ = "closed";
};

}  // namespace engine
