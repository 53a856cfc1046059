/*
 * Joins a world's clips, output device, mixer, sources and listeners into one subsystem. render()
 * passes the listener's pose to the mixer, lets the sources push their changes and then updates
 * the mixer, in that order, so that distance fades use the current positions. A playback device
 * mixes by itself from there; for a loopback device the matching number of frames is mixed here
 * and, if asked for, captured.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr size_t kChunkFrames = 1024;  // shorter than a stream buffer, so streams never run dry
}

AudioSystem& AudioSystem::install(World& world, const AudioOptions& options) {
    const std::string dir = (world.resources().root() / "sounds").string();
    AudioSystem* system = world.addSubsystem(std::make_unique<AudioSystem>(dir, options));
    world.assets().addKind("clip", [system](std::string_view name) { return system->clips().exists(name); });
    return *system;
}

AudioSystem* AudioSystem::of(const World& world) {
    return world.subsystem<AudioSystem>();
}

AudioSystem::AudioSystem(std::string soundsDir, const AudioOptions& options)
    : clips_(std::move(soundsDir)), capture_(options.capture), scratch_(kChunkFrames * 2) {
    if (options.output == AudioOutput::Loopback) {
        if (!device_.openLoopback()) log::warn("audio: no loopback device; the game runs silent");
    } else {
        device_.openWithFallback(options.deviceName);
    }
    // Comes after opening the device, since the mixer's constructor sets the distance model in its
    // context.
    mixer_ = std::make_unique<AudioMixer>(device_, options.voices);
}

AudioSystem::~AudioSystem() {
    // The mixer's sources may still hold clip buffers, and OpenAL does not delete a buffer in use,
    // so the mixer goes first.
    mixer_.reset();
    clips_.releaseBuffers();
}

void AudioSystem::addSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::setListener(AudioListener* listener) {
    // Removing before appending moves a listener enabled again to the back, the place
    // syncListener() reads, and prevents duplicates.
    std::erase(listeners_, listener);
    listeners_.push_back(listener);
}

void AudioSystem::removeListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void AudioSystem::syncListener() {
    if (listeners_.empty()) {
        mixer_->setListener(Vec3(0.0f), kForward, kUp);
        return;
    }
    const Transform& t = listeners_.back()->transform();
    mixer_->setListener(t.position(), t.forward(), t.up());
}

void AudioSystem::mixFrames(size_t frames) {
    while (frames > 0) {
        const size_t n = std::min(frames, kChunkFrames);
        const std::span<float> chunk(scratch_.data(), n * 2);
        device_.render(chunk);
        if (capture_) captured_.insert(captured_.end(), chunk.begin(), chunk.end());
        frames -= n;
        // Refills streams between chunks without advancing time: 2500 frames are mixed as 1024,
        // 1024 and 452, with two such updates.
        if (frames > 0) mixer_->update(0.0f);
    }
}

void AudioSystem::mixFor(double seconds) {
    mixer_->update(float(seconds));
    if (device_.kind() == AudioDevice::Kind::Loopback) mixFrames(size_t(seconds * AudioDevice::kRate));
}

void AudioSystem::render() {
    const double dt = world ? world->time().unscaledDeltaTime : 0.0;
    syncListener();
    for (AudioSource* s : sources_) s->sync(*mixer_);
    mixer_->update(float(dt));
    if (device_.kind() != AudioDevice::Kind::Loopback) return;
    // Whole frames only; the fraction carries over, so the mix keeps pace with real time exactly.
    pendingFrames_ += dt * AudioDevice::kRate;
    // At dt 0.016 the sum is 705.6 frames: 705 are mixed and 0.6 is kept, so the next call reaches
    // 706.2 and mixes 706.
    const auto frames = size_t(pendingFrames_);
    pendingFrames_ -= double(frames);
    mixFrames(frames);
}

void registerAudioComponents(TypeRegistry& r) {
    AudioSource::Register(r);
    AudioListener::Register(r);
}

}  // namespace engine
