#include "engine/audio/AudioMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(AudioDevice& device, size_t maxVoices)
    : device_(device), voices_(std::max<size_t>(1, maxVoices)), scratch_(kStreamFrames * 2) {
    if (hasContext()) alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioMixer::~AudioMixer() {
    stopAll();
    if (!hasContext()) return;
    for (Voice& v : voices_) {
        if (v.source) alDeleteSources(1, &v.source);
        if (v.streamBuffers[0]) alDeleteBuffers(kStreamBuffers, v.streamBuffers.data());
    }
}

bool AudioMixer::hasContext() const {
    return device_.makeCurrent();
}

AudioMixer::Voice* AudioMixer::find(VoiceHandle voice) {
    if (!voice || voice.index >= voices_.size()) return nullptr;
    Voice& v = voices_[voice.index];
    return v.active && v.generation == voice.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceHandle voice) const {
    return const_cast<AudioMixer*>(this)->find(voice);
}

VoiceHandle AudioMixer::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    if (!clip || clip->frames() == 0) return {};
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
    const VoiceHandle handle{uint32_t(free - voices_.begin()), v.generation};
    if (!hasContext()) return handle;

    alGetError();
    if (!v.source) alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        v.source = 0;
        release(v);
        return {};
    }
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    if (clip->streamed()) {
        if (!v.streamBuffers[0]) alGenBuffers(kStreamBuffers, v.streamBuffers.data());
        v.streamFrame = 0;
        v.streamEnded = false;
        int queued = 0;
        if (v.stream.open(clip->path())) {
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
    alSourcePlay(v.source);
    return handle;
}

void AudioMixer::apply(Voice& v) {
    const VoiceParams& p = v.params;
    const unsigned s = v.source;
    alSourcef(s, AL_GAIN, std::clamp(p.volume, 0.0f, 1.0f));
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    // A stream loops by wrapping its reads, so that the queue never drains at the loop point.
    alSourcei(s, AL_LOOPING, p.loop && !v.clip->streamed() ? AL_TRUE : AL_FALSE);
    if (p.spatialBlend > 0.0f && v.clip->channels() == 1) {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(s, AL_POSITION, p.position.x, p.position.y, p.position.z);
        alSourcef(s, AL_ROLLOFF_FACTOR, std::min(p.spatialBlend, 1.0f));
        alSourcef(s, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
        alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, std::max(p.minDistance, 0.01f)));
    } else {
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void AudioMixer::release(Voice& v) {
    if (v.source && hasContext()) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    v.stream.close();
    v.clip.reset();
    v.active = false;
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
    if (v->clip->streamed() && !v->streamEnded) return true;
    return sourcePlaying(*v);
}

void AudioMixer::set(VoiceHandle voice, const VoiceParams& params) {
    Voice* v = find(voice);
    if (!v) return;
    const bool wasEnded = v->streamEnded;
    v->params = params;
    if (!hasContext()) return;
    apply(*v);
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
    ALint offset = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    const size_t frame = (v->playedFrames + size_t(std::max(0, offset))) % v->clip->frames();
    return float(double(frame) / v->clip->sampleRate());
}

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

void AudioMixer::pumpStream(Voice& v) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        for (int i = 0; i < kStreamBuffers; ++i) {
            if (v.streamBuffers[size_t(i)] == buffer) v.playedFrames += v.streamBufferFrames[size_t(i)];
        }
        if (fill(v, buffer)) alSourceQueueBuffers(v.source, 1, &buffer);
    }
    ALint queued = 0;
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0 && !sourcePlaying(v)) alSourcePlay(v.source);  // it ran dry: carry on
}

void AudioMixer::update(float seconds) {
    const bool context = hasContext();
    for (Voice& v : voices_) {
        if (!v.active) continue;
        if (!context) {
            v.elapsed += double(seconds) * std::max(v.params.pitch, 0.01f);
            if (!v.params.loop && v.elapsed >= v.clip->length()) release(v);
            continue;
        }
        if (v.clip->streamed()) pumpStream(v);
        if (!isPlaying(VoiceHandle{uint32_t(&v - voices_.data()), v.generation})) release(v);
    }
}

size_t AudioMixer::activeVoices() const {
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

void AudioMixer::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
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
