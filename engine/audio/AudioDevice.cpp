/*
 * Opens an OpenAL device with its context and falls back step by step when that fails: the named
 * device, the default one, a loopback device, then silence. On a loopback device nothing is heard
 * and the caller pulls the mix through render(). Both ways of opening begin with close(), so one
 * object holds at most one device, and kind_ tells which sort it is.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
}  // namespace

AudioDevice::~AudioDevice() {
    close();
}

// Expects an open device. On failure it also closes that device and clears both handles, so the
// caller can go straight on to the next fallback.
bool AudioDevice::makeContext(const int* attributes) {
    context_ = alcCreateContext(dev(device_), attributes);
    if (!context_ || !alcMakeContextCurrent(ctx(context_))) {
        if (context_) alcDestroyContext(ctx(context_));
        context_ = nullptr;
        alcCloseDevice(dev(device_));
        device_ = nullptr;
        return false;
    }
    return true;
}

AudioDevice::Kind AudioDevice::openWithFallback(const std::string& deviceName) {
    close();
    // Collects what could not be opened for the warnings below, for example "'Headset' nor the
    // default device" when both attempts fail.
    std::string failed;
    if (!deviceName.empty()) {
        device_ = alcOpenDevice(deviceName.c_str());
        if (device_ && !makeContext(nullptr)) device_ = nullptr;
        if (!device_) failed = "'" + deviceName + "'";
    }
    if (!device_) {
        device_ = alcOpenDevice(nullptr);
        if (device_ && !makeContext(nullptr)) device_ = nullptr;
        if (!device_) failed += failed.empty() ? "the default device" : " nor the default device";
    }
    if (device_) {
        kind_ = Kind::Playback;
        const ALCchar* name = alcGetString(dev(device_), ALC_DEVICE_SPECIFIER);
        description_ = name ? name : "OpenAL device";
        if (!failed.empty()) log::warn("audio: could not open {}; playing on {}", failed, description_);
        return kind_;
    }
    if (openLoopback()) {
        description_ = "null output";
        log::warn("audio: could not open {}; sound is mixed on a null output and not heard", failed);
        return kind_;
    }
    // kind_ is None here, as set by close() and left alone by an openLoopback() that fails.
    description_ = "no audio";
    log::warn("audio: OpenAL is unavailable; the game runs silent");
    return kind_;
}

bool AudioDevice::openLoopback() {
    close();
    // Loopback is an OpenAL Soft extension, so its presence is checked and its functions are
    // fetched at run time instead of being linked.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return false;
    device_ = open(nullptr);
    if (!device_) return false;
    // Pairs of key and value ended by 0. Stereo float is the layout render() counts on when it
    // passes its buffer on, so the two must change together.
    const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              kRate,
                              ALC_HRTF_SOFT,
                              ALC_FALSE,
                              0};
    if (!makeContext(attributes)) return false;
    // Stored only once the context exists, together with the kind that lets render() call it.
    renderSamples_ = reinterpret_cast<void*>(render);
    kind_ = Kind::Loopback;
    description_ = "loopback";
    return true;
}

void AudioDevice::close() {
    if (context_) {
        // A context must not be current when it is destroyed, and a device can be closed only
        // after its contexts are gone, hence the order of these steps. Both handles may be null,
        // so closing twice does no harm.
        if (alcGetCurrentContext() == ctx(context_)) alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx(context_));
    }
    if (device_) alcCloseDevice(dev(device_));
    context_ = nullptr;
    device_ = nullptr;
    renderSamples_ = nullptr;
    kind_ = Kind::None;
    description_ = "closed";
}

bool AudioDevice::makeCurrent() {
    if (!context_) return false;
    // Switches only if another context, or none, is current.
    return alcGetCurrentContext() == ctx(context_) || alcMakeContextCurrent(ctx(context_));
}

void AudioDevice::render(std::span<float> out) {
    // A buffer that cannot be rendered into is filled with silence, so the caller does not play
    // stale data. Fewer than two floats do not hold one stereo frame.
    if (kind_ != Kind::Loopback || out.size() < 2 || !makeCurrent()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    // The call counts frames, not floats: a span of 1024 floats asks for 512 stereo frames.
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(dev(device_), out.data(),
                                                             ALCsizei(out.size() / 2));
}

namespace {

// Pausing is an optional extension of the device, so the function is looked up by name on each
// call. False covers a missing device, a missing extension and an error from the call itself.
bool pauseOrResume(void* device, const char* function) {
    auto* d = static_cast<ALCdevice*>(device);
    if (!d || !alcIsExtensionPresent(d, "ALC_SOFT_pause_device")) return false;
    auto call = reinterpret_cast<void(ALC_APIENTRY*)(ALCdevice*)>(alcGetProcAddress(d, function));
    if (!call) return false;
    call(d);
    return alcGetError(d) == ALC_NO_ERROR;
}

}  // namespace

bool AudioDevice::pause() {
    // paused_ changes only after the device has accepted the call, so a failed pause leaves the
    // flag as it was; resume() keeps the same rule.
    if (!pauseOrResume(device_, "alcDevicePauseSOFT")) return false;
    paused_ = true;
    return true;
}

bool AudioDevice::resume() {
    if (!pauseOrResume(device_, "alcDeviceResumeSOFT")) return false;
    paused_ = false;
    return true;
}

}  // namespace engine
