/*
 * Plays music and effects by clip name, checking the player's switches first. Music keeps one
 * source per track in musicList, found again by the name of its holder object, so a track is
 * stopped and restarted rather than rebuilt. Effects borrow a pooled player, set it up for this
 * use and schedule its return at once from the clip's length. The switches are static and go
 * through the current world's settings store, with a small cache in front of the reads.
 */
#include "kit/manager/SoundManager.h"

#include <cstdint>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "kit/pool/PoolUtils.h"

namespace Brasko {

namespace {

// Null when there is no current world; the switches then read as off and writes to them are
// dropped.
engine::SettingsStore* store() {
    engine::World* w = engine::World::current();
    return w ? w->settings() : nullptr;
}

// A switch as last read from a store; read again once the store, or anything in it, changes.
struct SwitchRead {
    // One of the keys listed in isOn; the store id and change count below tell which state of
    // which store the cached value came from.
    std::string_view key;
    std::uint64_t store = 0;
    std::uint64_t changes = 0;
    bool on = false;
};

bool isOn(std::string_view key) {
    engine::SettingsStore* s = store();
    if (!s) return false;
    // The switches are read every frame by every sound; the store's own reads go to its file.
    static SwitchRead reads[] = {
        {SoundManager::kMusicKey}, {SoundManager::kSoundKey}, {SoundManager::kVibrationKey}};
    for (SwitchRead& r : reads) {
        if (r.key != key) continue;
        // Both numbers are compared because a different store could happen to have the same change
        // count. A change to some other setting also causes a fresh read, which costs time but
        // cannot give a stale answer.
        if (r.store != s->id() || r.changes != s->changes()) {
            r.store = s->id();
            r.changes = s->changes();
            r.on = s->getInt(key, 0) == 1;
        }
        return r.on;
    }
    // Reached only for a key without a cache entry, so a new switch works before it is added to
    // the table, just uncached.
    return s->getInt(key, 0) == 1;
}

void setSwitch(std::string_view key, int value) {
    if (engine::SettingsStore* s = store()) s->setInt(key, value);
}

}  // namespace

SoundManager* SoundManager::Instance() {
    // The reference reads as none once the manager is gone, for instance with its scene, and the
    // search then runs again. A failed search is not remembered either, so a manager loaded later
    // is still found.
    if (SoundManager* cached = ins.get()) return cached;
    engine::World* w = engine::World::current();
    SoundManager* found = w ? w->findObjectOfType<SoundManager>() : nullptr;
    ins = found;
    return found;
}

bool SoundManager::IsMusicOn() {
    return isOn(kMusicKey);
}
bool SoundManager::IsSoundOn() {
    return isOn(kSoundKey);
}
bool SoundManager::IsVibrationOn() {
    return isOn(kVibrationKey);
}

void SoundManager::MusicOn() {
    setSwitch(kMusicKey, 1);
}

void SoundManager::MusicOff() {
    // Without a loaded manager there is nothing to stop, but the switch below is still stored.
    if (SoundManager* m = Instance()) m->StopAllMusic();
    setSwitch(kMusicKey, 0);
}

void SoundManager::SoundOn() {
    setSwitch(kSoundKey, 1);
}
void SoundManager::SoundOff() {
    setSwitch(kSoundKey, 0);
}
void SoundManager::VibrationOn() {
    setSwitch(kVibrationKey, 1);
}
void SoundManager::VibrationOff() {
    setSwitch(kVibrationKey, 0);
}

// Matches on the holder object's name, which PlayMusic sets to the clip's name; renaming a holder
// would make its track unfindable. References whose source has been destroyed are skipped.
engine::AudioSource* SoundManager::trackSource(std::string_view name) const {
    for (const auto& ref : musicList) {
        engine::AudioSource* s = ref.get();
        if (s && s->gameObject().name() == name) return s;
    }
    return nullptr;
}

void SoundManager::PlayMusic(std::string_view musicName) {
    PlayMusic(musicName, volumeMusic, false);
}

void SoundManager::PlayMusic(std::string_view musicName, float vol) {
    PlayMusic(musicName, vol, false);
}

void SoundManager::PlayMusic(std::string_view musicName, float vol, bool isReload) {
    if (!IsMusicOn()) {
        if (logRefusals()) engine::log::info("[SoundManager.class] - Is Music Off : {}", musicName);
        return;
    }
    // Comes before the stopping step, so asking for a track that already plays changes nothing,
    // neither its volume nor the other tracks.
    if (IsMusicPlay(musicName)) return;
    const engine::AudioClipRef* clip = nullptr;
    for (const auto& m : musics) {
        if (m.name == musicName) {
            clip = &m;
            break;
        }
    }
    // An unknown name leaves the current music running, because the lookup is done before anything
    // is stopped.
    if (!clip) return;
    if (!musicList.empty() && !isReload) {
        for (const auto& ref : musicList)
            if (engine::AudioSource* s = ref.get()) s->stop();
    }
    // The track has played before, so its source is reused and only the volume and loop flag are
    // set again.
    if (engine::AudioSource* source = trackSource(clip->name)) {
        source->play();
        source->volume = vol;
        source->loop = true;
        return;
    }
    engine::GameObject* holder = world().createObject(clip->name);
    auto* source = holder->addComponent<engine::AudioSource>();
    holder->setParent(&gameObject(), false);
    source->clip = *clip;
    source->loop = true;
    source->volume = volumeMusic;
    source->play();
    // Listing the source lets later plays, stops and IsMusicPlay find it; otherwise each play
    // would add another holder for the same track.
    musicList.emplace_back(source);
}

void SoundManager::ReplayMusic(std::string_view music) {
    // Only restarts a track that PlayMusic has already given a source; it never creates one, and
    // an unknown name is ignored.
    if (!IsMusicOn() || musicList.empty()) return;
    engine::AudioSource* s = trackSource(music);
    if (s && !s->isPlaying()) s->play();
}

void SoundManager::PlayContinue(std::string_view music) {
    if (!IsSoundOn() || musicList.empty()) return;
    engine::AudioSource* s = trackSource(music);
    if (s && !s->isPlaying()) s->play();
}

bool SoundManager::IsMusicPlay(std::string_view music) const {
    const engine::AudioSource* s = trackSource(music);
    return s && s->isPlaying();
}

void SoundManager::StopMusic(std::string_view music) {
    if (engine::AudioSource* s = trackSource(music)) s->stop();
}

void SoundManager::StopAllMusic() {
    for (const auto& ref : musicList)
        if (engine::AudioSource* s = ref.get()) s->stop();
}

// The pointer leads into the sounds vector, so it must not be kept across a change to that list.
const engine::AudioClipRef* SoundManager::GetAudioClipByName(std::string_view name) const {
    for (const auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

// Gives 0 when there is no audio system or the clip is unavailable; a player is then returned
// after the 0.15 s margin alone, plus any delay.
float SoundManager::lengthOf(const engine::AudioClipRef& clip) const {
    engine::AudioSystem* audio = engine::AudioSystem::of(world());
    const auto loaded = audio ? audio->clip(clip.name) : nullptr;
    return loaded ? loaded->length() : 0.0f;
}

engine::AudioSource* SoundManager::spawnPlayer(const engine::Vec3& at, float blend) {
    auto* source =
        PoolUtils::SpawnSound<engine::AudioSource>(kSoundPlayer, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!source) return nullptr;
    // The players are shared by flat and placed effects, so each use says which it is.
    source->spatialBlend = blend;
    return source;
}

void SoundManager::PlaySound(std::string_view soundName) {
    PlaySound(soundName, volume);
}

void SoundManager::PlaySound(std::string_view soundName, float vol) {
    if (!IsSoundOn()) {
        if (logRefusals()) engine::log::info("[SoundManager.class] - Is Sound Off : {}", soundName);
        return;
    }
    const engine::AudioClipRef* clip = GetAudioClipByName(soundName);
    if (!clip) return;
    engine::AudioSource* source = spawnPlayer(engine::Vec3(0.0f), 0.0f);
    if (!source) return;
    // Pooled players keep settings from earlier uses, so volume and clip are set before play.
    source->volume = vol;
    source->clip = *clip;
    source->play();
    // The return is timed from now: a clip of 1.2 s goes back after 1.35 s.
    PoolUtils::DespawnSound(&source->transform(), lengthOf(*clip) + kReturnAfterEnd);
}

void SoundManager::PlaySoundDelay(std::string_view soundName, float delay) {
    if (!IsSoundOn()) {
        if (logRefusals()) engine::log::info("[SoundManager.class] - Is Sound Off : {}", soundName);
        return;
    }
    const engine::AudioClipRef* clip = GetAudioClipByName(soundName);
    if (!clip) return;
    // The player is taken now and stays reserved through the delay. The sound switch is checked
    // only at the call, so turning it off during the wait does not cancel the effect.
    engine::AudioSource* source = spawnPlayer(engine::Vec3(0.0f), 0.0f);
    if (!source) return;
    const float length = lengthOf(*clip);
    startRoutine(
        [](engine::Ref<engine::AudioSource> player, engine::AudioClipRef c, float wait) -> engine::Routine {
            co_await engine::WaitForSeconds(wait);
            if (engine::AudioSource* s = player.get()) {
                s->clip = c;
                s->play();
            }
        }(engine::Ref<engine::AudioSource>(source), *clip, delay));
    // The timer starts together with the wait, so the delay has to be included: 1.2 s of clip
    // after a delay of 0.5 s gives 1.85 s.
    PoolUtils::DespawnSound(&source->transform(), length + delay + kReturnAfterEnd);
}

void SoundManager::PlaySoundAtPosition(std::string_view soundName, const engine::Vec3& pos, float vol) {
    if (!IsSoundOn()) return;
    const engine::AudioClipRef* clip = GetAudioClipByName(soundName);
    if (!clip) return;
    // Blend 1 makes the effect placed, whereas PlaySound passes 0 for a flat one. A refused call
    // is not logged here.
    engine::AudioSource* source = spawnPlayer(pos, 1.0f);
    if (!source) return;
    source->volume = vol;
    source->clip = *clip;
    source->play();
    PoolUtils::DespawnSound(&source->transform(), lengthOf(*clip) + kReturnAfterEnd);
}

void SoundManager::PlaySoundOneShot(engine::AudioSource* audioSource, const engine::AudioClipRef& clip) {
    // The source is the caller's own, so no pooled player is taken and nothing is scheduled for
    // return.
    if (!IsSoundOn() || !audioSource) return;
    audioSource->playOneShot(clip);
}

// The callback is taken by value, so the coroutine frame owns it through the wait.
engine::Routine SoundManager::TimeSoundRoutine(float time, std::function<void()> callback) {
    co_await engine::WaitForSeconds(time);
    if (callback) callback();
}

void SoundManager::PlayVibration() {
    PlayVibration(engine::vibration::kDefaultMilliseconds);
}

void SoundManager::PlayVibration(int milliseconds) {
    if (IsVibrationOn()) engine::vibration::vibrate(milliseconds);
}

// musicList is left out because PlayMusic fills it while the game runs.
void SoundManager::Register(engine::TypeRegistry& r) {
    r.add<SoundManager>()
        .field("volume", &SoundManager::volume)
        .field("volumeMusic", &SoundManager::volumeMusic)
        .field("musics", &SoundManager::musics)
        .field("sounds", &SoundManager::sounds);
}

}  // namespace Brasko
