#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class TypeRegistry;
}

namespace Brasko {

/// Plays the game's looping music tracks and its one-off effects by clip name, obeying the
/// player's music, sound and vibration switches, which it keeps in the settings store. Each track
/// plays on a source of its own, made once on a child object named after the clip; each effect
/// plays on a sound player from the pool "Pool_Sound" that goes back 0.15 s after the clip ends.
/// Logs refused calls only when `debugLevel` is set.
class SoundManager : public engine::Component {
public:
    NR_COMPONENT_IN(Brasko, SoundManager);

    static constexpr std::string_view kMusicKey = "music";
    static constexpr std::string_view kSoundKey = "sound";
    static constexpr std::string_view kVibrationKey = "vibration";
    static constexpr std::string_view kSoundPlayer = "sound_pool";
    static constexpr float kReturnAfterEnd = 0.15f;

    static inline engine::Ref<SoundManager> ins;

    float volume = 1.0f;
    float volumeMusic = 1.0f;
    std::vector<engine::AudioClipRef> musics;
    std::vector<engine::AudioClipRef> sounds;
    std::vector<engine::Ref<engine::AudioSource>> musicList;

    /// The active sound manager of the loaded scenes, or null: it is never created by code.
    static SoundManager* Instance();

    // The switches live in the settings store and need no manager; exactly 1 means on.
    static bool IsMusicOn();
    static bool IsSoundOn();
    static bool IsVibrationOn();
    /// Stores 1 under "music"; starts nothing.
    static void MusicOn();
    /// Stops every track of the loaded manager, then stores 0 under "music".
    static void MusicOff();
    static void SoundOn();
    static void SoundOff();
    static void VibrationOn();
    static void VibrationOff();

    void PlayMusic(std::string_view musicName);
    void PlayMusic(std::string_view musicName, float volume);
    /// Plays the track from its beginning (untouched when it already plays), stopping the other
    /// tracks unless `isReload`. A track's first play is at `volumeMusic`, later ones at `volume`.
    void PlayMusic(std::string_view musicName, float volume, bool isReload);
    /// With music on: starts the track's source again when it exists and is not playing.
    void ReplayMusic(std::string_view music);
    /// The same, gated by the sound switch instead.
    void PlayContinue(std::string_view music);
    bool IsMusicPlay(std::string_view music) const;
    void StopMusic(std::string_view music);
    void StopAllMusic();

    void PlaySound(std::string_view soundName);
    void PlaySound(std::string_view soundName, float vol);
    /// Plays the effect `delay` seconds of game time from now, at the player's current volume.
    void PlaySoundDelay(std::string_view soundName, float delay);
    /// Plays the effect once, placed in the world at `pos`.
    void PlaySoundAtPosition(std::string_view soundName, const engine::Vec3& pos, float volume);
    /// With effects on: plays `clip` once on `audioSource`, over what it plays.
    void PlaySoundOneShot(engine::AudioSource* audioSource, const engine::AudioClipRef& clip);
    /// The first clip of `sounds` with exactly that name, or null.
    const engine::AudioClipRef* GetAudioClipByName(std::string_view name) const;
    /// A routine, not started: waits `time` seconds of game time, then calls `callback` if set.
    engine::Routine TimeSoundRoutine(float time, std::function<void()> callback);

    /// With vibration on: one short vibration of the device.
    void PlayVibration();
    /// With vibration on: one vibration of that length (a controller's rumble, or the device's).
    void PlayVibration(int milliseconds);

    static void Register(engine::TypeRegistry& r);

private:
    engine::AudioSource* trackSource(std::string_view name) const;
    /// A sound player from the pool at `at`, flat (blend 0) or placed (1); null when there is none.
    engine::AudioSource* spawnPlayer(const engine::Vec3& at, float blend);
    float lengthOf(const engine::AudioClipRef& clip) const;
    bool logRefusals() const { return debugLevel != 0; }
};

}  // namespace Brasko
