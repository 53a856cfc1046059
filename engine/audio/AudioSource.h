#pragma once
#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class TypeRegistry;
class AudioSystem;

/// The name of a clip under the resource root's "sounds" folder.
using AudioClipRef = AssetRef<"clip">;

/// Plays clips from its object's position. The main clip plays with play() and stops with stop();
/// playOneShot() layers further clips on top that run to their end, each where it was started.
/// Field changes reach a playing sound at the end of the frame. Disabling the component (or its object) stops
/// everything, and a disabled source starts nothing.
class AudioSource : public Component {
public:
    NR_COMPONENT(AudioSource);

    AudioClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    /// 0: heard as it is wherever it is; 1: placed in the world and fading with distance.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    /// Starts `clip` from its beginning (stopping what the main clip played).
    void play();
    /// Stops the main clip and every one-shot.
    void stop();
    /// True while the main clip plays.
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const;
    /// Plays `oneShot` once at volume * `volumeScale` and pitch * `pitchScale`, over whatever plays
    /// already.
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f, float pitchScale = 1.0f);
    /// True while any one-shot of this source plays.
    bool isPlayingOneShot() const;

    /// The loaded main clip (null when `clip` names none or there is no audio system).
    std::shared_ptr<const AudioClip> loadedClip();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void Register(TypeRegistry& r);

private:
    friend class AudioSystem;
    static constexpr size_t kOneShots = 8;

    AudioSystem* system() const;
    VoiceParams params(float volumeScale = 1.0f, bool withPosition = true) const;
    /// Pushes changed fields and the current position to the playing voices.
    void sync(AudioMixer& mixer);

    VoiceHandle voice_;
    VoiceParams applied_;
    std::shared_ptr<const AudioClip> loaded_;
    struct OneShot {
        VoiceHandle voice;
        float scale = 1.0f;
        float pitchScale = 1.0f;
    };
    std::array<OneShot, kOneShots> oneShots_{};
    size_t nextOneShot_ = 0;
    bool registered_ = false;
};

}  // namespace engine
