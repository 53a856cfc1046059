/*
 * Loads an Ogg Vorbis file and hands its samples to OpenAL on demand. load() always fills in the
 * format, but decodes samples only for clips short enough not to be streamed. buffer() uploads
 * those samples later, so loading needs no audio context.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/VorbisFile.h"

namespace engine {

Result<std::shared_ptr<AudioClip>> AudioClip::load(const std::string& name, const std::string& path) {
    VorbisFile file;
    if (Status opened = file.open(path); !opened)
        return Result<std::shared_ptr<AudioClip>>::failure(opened.error());
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->path_ = path;
    clip->channels_ = file.channels();
    clip->sampleRate_ = file.sampleRate();
    clip->frames_ = file.frames();
    clip->streamed_ = file.seconds() > kStreamAboveSeconds;
    if (!clip->streamed_ && !file.readAll(clip->samples_))
        return Result<std::shared_ptr<AudioClip>>::failure(path + ": truncated sample data");
    return clip;
}

AudioClip::~AudioClip() {
    releaseBuffer();
}

unsigned AudioClip::buffer() const {
    if (buffer_ || streamed_ || samples_.empty() || !alcGetCurrentContext()) return buffer_;
    ALuint id = 0;
    // Clears any earlier error, so that the checks below see only those of this upload.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                 ALsizei(samples_.size() * sizeof(int16_t)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        // buffer_ is still 0 after a failure, so the next call tries the upload again.
        return 0;
    }
    buffer_ = id;
    return buffer_;
}

void AudioClip::releaseBuffer() const {
    if (buffer_ && alcGetCurrentContext()) {
        ALuint id = buffer_;
        alDeleteBuffers(1, &id);
    }
    // The samples stay in memory, so a later buffer() call can upload them again in a new context.
    buffer_ = 0;
}

}  // namespace engine
