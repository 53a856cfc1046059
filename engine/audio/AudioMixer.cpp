/*
 * Plays clips on a fixed table of voices, each with its own OpenAL source, created at first use
 * and then reused. play() claims a free slot and returns its index plus a generation, which later
 * calls check before touching the voice. The source itself starts in update(), which also fades
 * and parks placed voices, refills streams and frees finished slots, so it has to run regularly.
 * When no context can be made current, the same slots run on elapsed time alone.
 */
#include "engine/audio/AudioMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(AudioDevice& device, size_t maxVoices)
    : device_(device), voices_(std::max<size_t>(1, maxVoices)), scratch_(kStreamFrames * 2) {
    if (hasContext()) alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioMixer::~AudioMixer() {
    // Order matters: releasing the voices empties the stream queues, and sources go before their
    // buffers, because OpenAL refuses to delete a buffer still attached to a source.
    stopAll();
    if (!hasContext()) return;
    for (Voice& v : voices_) {
        if (v.source) alDeleteSources(1, &v.source);
        if (v.streamBuffers[0]) alDeleteBuffers(kStreamBuffers, v.streamBuffers.data());
    }
}

// Has a side effect the callers rely on: it makes this device's context current, and OpenAL calls
// act on whichever context is current.
bool AudioMixer::hasContext() const {
    return device_.makeCurrent();
}

bool AudioMixer::placed(const Voice& v) {
    return v.params.spatialBlend > 0.0f && v.clip && v.clip->channels() == 1;
}

AudioMixer::Voice* AudioMixer::find(VoiceHandle voice) {
    if (!voice || voice.index >= voices_.size()) return nullptr;
    Voice& v = voices_[voice.index];
    return v.active && v.generation == voice.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceHandle voice) const {
    return const_cast<AudioMixer*>(this)->find(voice);
}

float AudioMixer::rangeGain(const VoiceParams& p) const {
    if (p.spatialBlend <= 0.0f) return 1.0f;
    const float range = std::max(p.maxDistance, 0.01f);
    const float d = glm::distance(p.position, listener_);
    // Smoothstep over the last fifth: with maxDistance 500 the fade starts at 400, and at 450 u is
    // 0.5, giving 1 - 0.25 * 2 = 0.5.
    const float u = std::clamp((d - 0.8f * range) / (0.2f * range), 0.0f, 1.0f);
    return 1.0f - u * u * (3.0f - 2.0f * u);
}

VoiceHandle AudioMixer::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    // An empty clip would make time() take a remainder by zero and a looping fill() spin forever.
    if (!clip || clip->frames() == 0) return {};
    // Too far away to be heard and over before anyone could come near: nothing to play.
    if (!params.loop && clip->channels() == 1 && rangeGain(params) <= 0.0f) return {};
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    if (free == voices_.end()) {
        log::warn("audio: all {} voices are busy; '{}' is not played", voices_.size(), clip->name());
        return {};
    }
    Voice& v = *free;
    v.active = true;
    v.clip = clip;
    v.params = params;
    v.elapsed = 0.0;
    v.playedFrames = 0;
    v.parked = false;
    v.starting = false;
    v.sincePump = 0.0;
    v.gain = -1.0f;
    const VoiceHandle handle{uint32_t(free - voices_.begin()), v.generation};
    if (!hasContext()) return handle;

    if (!v.source) {
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            v.source = 0;
            release(v);
            return {};
        }
        v.al = {};
    }
    if (clip->streamed()) {
        // A source still holding a resident clip's buffer is static, and OpenAL refuses to queue
        // buffers on it until that one is detached.
        alSourcei(v.source, AL_BUFFER, 0);
        if (!v.streamBuffers[0]) alGenBuffers(kStreamBuffers, v.streamBuffers.data());
        v.streamFrame = 0;
        v.streamEnded = false;
        int queued = 0;
        if (v.stream.open(clip->path())) {
            // A short clip uses fewer buffers: 10000 frames give one of 8192 and one of 1808, then
            // fill() returns false.
            for (unsigned b : v.streamBuffers) {
                if (!fill(v, b)) break;
                alSourceQueueBuffers(v.source, 1, &b);
                ++queued;
            }
        }
        if (queued == 0) {
            release(v);
            return {};
        }
    } else {
        const unsigned buffer = clip->buffer();
        if (!buffer) {
            release(v);
            return {};
        }
        alSourcei(v.source, AL_BUFFER, ALint(buffer));
    }
    apply(v);
    // Flat voices start even at volume 0, because applyRange() skips them and would never wake a
    // parked one.
    if (v.gain > 0.0f || !placed(v)) {
        v.starting = true;  // started with the others at the end of the frame
    } else {
        v.parked = true;  // a loop out of range waits on its source
    }
    return handle;
}

void AudioMixer::apply(Voice& v) {
    const VoiceParams& p = v.params;
    const unsigned s = v.source;
    // Every call into OpenAL takes its locks, so only what the source does not hold yet is set: a
    // source reused for a sound like the one before (the next footfall) needs two or three calls.
    SourceState& al = v.al;
    const auto setf = [&](ALenum what, float& held, float value) {
        if (al.valid && held == value) return;
        held = value;
        alSourcef(s, what, value);
    };
    // Distance acts twice: rangeGain() is multiplied in here, and OpenAL's own attenuation comes
    // on top through the rolloff. At distance 5 with reference 1, rolloff 1 gives 1 / (1 + 4) =
    // 0.2 and rolloff 0.5 gives 1 / (1 + 2) = 0.33.
    v.gain = std::clamp(p.volume, 0.0f, 1.0f) * (placed(v) ? rangeGain(p) : 1.0f);
    setf(AL_GAIN, al.gain, v.gain);
    setf(AL_PITCH, al.pitch, std::clamp(p.pitch, 0.01f, 8.0f));
    // A stream loops by wrapping its reads, so that the queue never drains at the loop point.
    const bool looping = p.loop && !v.clip->streamed();
    if (!al.valid || al.looping != looping) alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    al.looping = looping;
    const bool isPlaced = placed(v);
    // A flat voice sits on the listener with no rolloff. al.placed changes only after both
    // comparisons below have used its old value.
    if (!al.valid || al.placed != isPlaced) alSourcei(s, AL_SOURCE_RELATIVE, isPlaced ? AL_FALSE : AL_TRUE);
    const glm::vec3 at = isPlaced ? p.position : glm::vec3(0.0f);
    if (!al.valid || al.placed != isPlaced || al.position != at) alSource3f(s, AL_POSITION, at.x, at.y, at.z);
    al.placed = isPlaced;
    al.position = at;
    if (isPlaced) {
        setf(AL_ROLLOFF_FACTOR, al.rolloff, std::min(p.spatialBlend, 1.0f));
        setf(AL_REFERENCE_DISTANCE, al.reference, std::max(p.minDistance, 0.01f));
        setf(AL_MAX_DISTANCE, al.maxDistance, std::max(p.maxDistance, std::max(p.minDistance, 0.01f)));
    } else {
        setf(AL_ROLLOFF_FACTOR, al.rolloff, 0.0f);
    }
    al.valid = true;
}

// The gain joins volume and distance, so a placed voice at volume 0 parks like one out of range.
// Pausing keeps the play position and alSourcePlay resumes from it; a loop parked by play() starts
// from its beginning.
void AudioMixer::applyRange(Voice& v) {
    if (!placed(v)) return;
    const float gain = std::clamp(v.params.volume, 0.0f, 1.0f) * rangeGain(v.params);
    if (gain <= 0.0f) {
        if (!v.parked) {
            alSourcePause(v.source);
            v.parked = true;
        }
    } else if (v.parked) {
        alSourcePlay(v.source);
        v.parked = false;
    }
    if (std::fabs(gain - v.gain) > 0.002f || (gain == 0.0f) != (v.gain == 0.0f)) {
        v.gain = gain;
        v.al.gain = gain;
        alSourcef(v.source, AL_GAIN, gain);
    }
}

// Streams are stopped whatever the flag says, because a queue can only be detached from a source
// that is not playing, and the buffers must be free for refilling. The generation changes so that
// old handles go stale, and skips 0, the mark of an empty handle, on overflow.
void AudioMixer::release(Voice& v, bool stopSource) {
    // A stopped source may keep its buffer: the next sound on it replaces it.
    if (v.source && hasContext() && (stopSource || v.clip->streamed())) {
        alSourceStop(v.source);
        if (v.clip->streamed()) alSourcei(v.source, AL_BUFFER, 0);
    }
    v.starting = false;
    v.stream.close();
    v.clip.reset();
    v.active = false;
    v.parked = false;
    if (++v.generation == 0) v.generation = 1;
}

void AudioMixer::stop(VoiceHandle voice) {
    if (Voice* v = find(voice)) release(*v);
}

void AudioMixer::stopAll() {
    for (Voice& v : voices_) {
        if (v.active) release(v);
    }
}

bool AudioMixer::sourcePlaying(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AudioMixer::isPlaying(VoiceHandle voice) const {
    const Voice* v = find(voice);
    if (!v) return false;
    if (!hasContext()) return v->params.loop || v->elapsed < v->clip->length();
    // These states count as playing although the source may be paused, not yet started or briefly
    // out of data. Once a stream has read its last frame, the source's own state decides, so the
    // queued rest is heard out.
    if (v->parked || v->starting || (v->clip->streamed() && !v->streamEnded)) return true;
    return sourcePlaying(*v);
}

void AudioMixer::set(VoiceHandle voice, const VoiceParams& params) {
    Voice* v = find(voice);
    if (!v) return;
    const bool wasEnded = v->streamEnded;
    VoiceParams moved = v->params;
    moved.position = params.position;
    const bool loopEnds = v->params.loop && !params.loop;
    v->params = params;
    if (!hasContext()) return;
    // Most changes are a placed voice following its object: only its place is new (the fade for
    // the new distance follows in update()).
    if (moved == params && placed(*v)) {
        alSource3f(v->source, AL_POSITION, params.position.x, params.position.y, params.position.z);
        // This path bypasses apply(), so the cache is updated by hand; a stale one could make a
        // later apply() skip a needed position.
        v->al.position = params.position;
        return;
    }
    apply(*v);
    if (loopEnds && !v->clip->streamed()) {
        // A loop's clock runs on across passes: a 3 s clip looped for 10 s has elapsed 10, and
        // update() would free it at once. The source's offset of 1 s lets the current pass finish.
        ALfloat at = 0.0f;
        alGetSourcef(v->source, AL_SEC_OFFSET, &at);
        v->elapsed = double(at);
    }
    // A stream whose loop was switched back on before it drained carries on from the start.
    if (v->clip->streamed() && params.loop && wasEnded) {
        v->streamEnded = false;
        v->streamFrame = 0;
    }
}

float AudioMixer::time(VoiceHandle voice) const {
    const Voice* v = find(voice);
    if (!v) return 0.0f;
    const double length = v->clip->length();
    if (!hasContext())
        return float(v->params.loop ? std::fmod(v->elapsed, length) : std::min(v->elapsed, length));
    if (!v->clip->streamed()) {
        ALfloat seconds = 0.0f;
        alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    // The offset counts from the first buffer still queued, so frames already unqueued are added.
    // Three played buffers are 24576 frames; with offset 1000 in a 20000-frame loop that is 25576
    // % 20000 = 5576, or 0.13 s at 44100 Hz.
    ALint offset = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    const size_t frame = (v->playedFrames + size_t(std::max(0, offset))) % v->clip->frames();
    return float(double(frame) / v->clip->sampleRate());
}

// Fills one buffer in as many reads as it takes, wrapping for a loop: a 3000-frame clip goes in as
// 3000 + 3000 + 2192, and the next call starts at frame 2192. False means nothing was read, and
// the buffer must not be queued.
bool AudioMixer::fill(Voice& v, unsigned buffer) {
    const size_t channels = size_t(v.clip->channels());
    const size_t total = v.clip->frames();
    size_t got = 0;
    while (got < kStreamFrames && !v.streamEnded) {
        const size_t n = v.stream.readFrames(
            v.streamFrame,
            std::span<int16_t>(scratch_.data() + got * channels, (kStreamFrames - got) * channels));
        got += n;
        v.streamFrame += n;
        if (v.streamFrame >= total) {
            if (v.params.loop) {
                v.streamFrame = 0;
            } else {
                v.streamEnded = true;
            }
        } else if (n == 0) {
            v.streamEnded = true;  // a read error ends the stream rather than spinning
        }
    }
    if (got == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                 ALsizei(got * channels * sizeof(int16_t)), v.clip->sampleRate());
    for (int i = 0; i < kStreamBuffers; ++i) {
        if (v.streamBuffers[size_t(i)] == buffer) v.streamBufferFrames[size_t(i)] = got;
    }
    return true;
}

// A source that uses up its queue stops by itself, so new data alone would not be heard; hence the
// restart at the end. update() skips parked voices here, which the restart would otherwise wake.
void AudioMixer::pumpStream(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        for (int i = 0; i < kStreamBuffers; ++i) {
            // Counted before fill() below, which overwrites this buffer's frame count.
            if (v.streamBuffers[size_t(i)] == buffer) v.playedFrames += v.streamBufferFrames[size_t(i)];
        }
        if (fill(v, buffer)) alSourceQueueBuffers(v.source, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0 && !sourcePlaying(v)) alSourcePlay(v.source);  // it ran dry: carry on
}

void AudioMixer::startPending() {
    startIds_.clear();
    for (Voice& v : voices_) {
        if (!v.active || !v.starting) continue;
        v.starting = false;
        startIds_.push_back(v.source);
    }
    // One call for all: each start waits for the device's mixing thread, so they go together.
    if (!startIds_.empty()) alSourcePlayv(ALsizei(startIds_.size()), startIds_.data());
}

void AudioMixer::update(float seconds) {
    const bool context = hasContext();
    // Starting comes first, so that applyRange() can pause a voice that moved out of range since
    // play().
    if (context) startPending();
    for (Voice& v : voices_) {
        if (!v.active) continue;
        if (!context) {
            v.elapsed += double(seconds) * std::max(v.params.pitch, 0.01f);
            if (!v.params.loop && v.elapsed >= v.clip->length()) release(v);
            continue;
        }
        applyRange(v);
        if (v.parked && !v.params.loop) {
            release(v);  // a one-shot that the listener left behind: it ends unheard
            continue;
        }
        if (!v.clip->streamed()) {
            // Asking OpenAL takes its locks, so a resident clip is timed by our own clock (the
            // same real time its source plays in): a loop plays until it is stopped, a one-shot is
            // freed just after its end.
            v.elapsed += double(seconds) * std::clamp(v.params.pitch, 0.01f, 8.0f);
            // The margin leaves room between our clock and the source's: a 1 s clip is freed once
            // 1.05 s of it has been counted. The source is stopped only if it still sounds then.
            if (!v.params.loop && v.elapsed >= v.clip->length() + kEndMargin) release(v, sourcePlaying(v));
            continue;
        }
        // A stream holds most of a second queued: topping it up a few times a second is plenty.
        v.sincePump += double(seconds);
        // Four buffers of 8192 frames last 0.74 s at 44100 Hz, far longer than the 0.05 s between
        // refills. An update of 0 seconds refills regardless, which the chunked loopback mixing in
        // AudioSystem depends on.
        if (!v.parked && (seconds == 0.0f || v.sincePump >= kPumpEvery)) {
            v.sincePump = 0.0;
            pumpStream(v);
        }
        if (!isPlaying(VoiceHandle{uint32_t(&v - voices_.data()), v.generation})) release(v, false);
    }
}

size_t AudioMixer::activeVoices() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

size_t AudioMixer::audibleVoices() const {
    return size_t(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active && !v.parked; }));
}

void AudioMixer::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    listener_ = position;
    if (!hasContext()) return;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioMixer::setListenerGain(float gain) {
    listenerGain_ = std::isfinite(gain) ? std::max(gain, 0.0f) : 1.0f;
    if (hasContext()) alListenerf(AL_GAIN, listenerGain_);
}

float AudioMixer::listenerGain() const {
    if (!hasContext()) return listenerGain_;
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

}  // namespace engine
