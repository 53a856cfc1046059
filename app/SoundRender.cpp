/*
 * Renders a cue or clip offline by running a small world with the real sound manager and capturing
 * what it mixes. renderSound first sets up a scratch settings store, a world with a loopback
 * device, a listener and the manager. It then resolves the name to a clip, starts it by one of
 * four routes, steps the world frame by frame until the wanted length is reached, and converts the
 * captured samples to 16-bit. Failures found on the way come back as a Status, and the locals
 * clean up in reverse order of declaration.
 */
#include "app/SoundRender.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Registration.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/utils/SoundUtils.h"
#include "kit/manager/SoundManager.h"
#include "kit/utils/Qx_SoundUtils.h"

namespace {

// The clip gives the existence check and the default length, while play makes the sound. The two
// must agree, or the render is cut or padded to the length of the wrong clip.
struct Cue {
    const char* name;
    const char* clip;
    void (*play)();
};

constexpr Cue kCues[] = {
    {"HomeMusic", "mfx_menu", SoundUtils::HomeMusic},
    {"GamePlay", "mfx_music_game", SoundUtils::GamePlay},
    {"Claim", "sfx_claim", SoundUtils::Claim},
    {"Scp", "sfx_scp", SoundUtils::Scp},
    {"Kill", "sfx_kill", SoundUtils::Kill},
    {"ScpDie", "sfx_scp_die", SoundUtils::ScpDie},
    {"Open", "sfx_open", Qx_SoundUtils::Open},
    {"Close", "sfx_close", Qx_SoundUtils::Close},
    {"ClickButtonLow", "sfx_button_low", Qx_SoundUtils::ClickButtonLow},
    {"ClickButtonHigh", "sfx_button_high", Qx_SoundUtils::ClickButtonHigh},
    {"ClickButtonPurchase", "sfx_purchase", Qx_SoundUtils::ClickButtonPurchase},
};

// A folder for the rendering's own settings store, so that the player's switches play no part.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so the string holds the real folder name
        // afterwards. On failure the path stays empty, which the caller tests.
        std::string pattern = (std::filesystem::temp_directory_path() / "nightrun-render-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchDir() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

engine::Status renderSound(const std::filesystem::path& resources, const std::string& name,
                           const std::filesystem::path& wav, double seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(seconds >= 0.0 && seconds <= kMaxRenderSeconds))
        return engine::Status::failure(
            fmt::format("--seconds takes a length from 0 to {} seconds", kMaxRenderSeconds));
    registerAllComponentTypes();
    // Declared before the store and the world, so it is destroyed after them: the folder goes only
    // once the store in it is gone. The world likewise has to come after the store, whose raw
    // pointer it is given.
    ScratchDir scratch;
    if (scratch.path.empty()) return engine::Status::failure("cannot make a temporary folder");
    auto opened = engine::SettingsStore::open(scratch.path / "render.db");
    if (!opened) return engine::Status::failure("cannot open a settings store in " + scratch.path.string());
    const std::unique_ptr<engine::SettingsStore> store = std::move(opened.value());
    // Both switches are set on explicitly, so the render does not depend on the store's defaults.
    store->setInt(Brasko::SoundManager::kMusicKey, 1);
    store->setInt(Brasko::SoundManager::kSoundKey, 1);

    engine::World world(engine::WorldOptions{resources, store.get()});
    engine::AudioOptions audio;
    audio.output = engine::AudioOutput::Loopback;
    audio.capture = true;
    engine::AudioSystem& system = engine::AudioSystem::install(world, audio);
    if (system.device().kind() != engine::AudioDevice::Kind::Loopback)
        return engine::Status::failure("no loopback audio device");
    world.createObject("Listener")->addComponent<engine::AudioListener>();
    auto made = world.instantiate("sound/SoundManager");
    if (!made) return engine::Status::failure(made.error());
    Brasko::SoundManager* manager = Brasko::SoundManager::Instance();
    if (!manager) return engine::Status::failure("the template sound/SoundManager has no sound manager");

    const Cue* cue = nullptr;
    for (const Cue& c : kCues)
        if (name == c.name) cue = &c;
    // A cue name wins over a clip name: "Scp" gives "sfx_scp" through the table, while "sfx_scp"
    // matches no cue and is taken as the clip itself.
    const std::string clipName = cue ? cue->clip : name;
    if (!system.clips().exists(clipName))
        return engine::Status::failure("no sound cue or clip named '" + name + "'");
    const auto clip = system.clip(clipName);
    if (!clip) return engine::Status::failure("the clip '" + clipName + "' cannot be read");

    if (cue) {
        cue->play();
    } else if (std::any_of(manager->musics.begin(), manager->musics.end(),
                           [&](const engine::AudioClipRef& m) { return m.name == name; })) {
        manager->PlayMusic(name);
    } else if (manager->GetAudioClipByName(name)) {
        manager->PlaySound(name);
    } else {
        // The manager lists this clip neither as music nor as an effect, so a source of its own
        // plays it.
        auto* source = world.createObject(name)->addComponent<engine::AudioSource>();
        source->clip.name = name;
        source->play();
    }

    constexpr double kFrame = 1.0 / 60.0;
    // The half frame of tolerance rounds to the nearest frame and absorbs rounding errors in the
    // summed time. A length of 0.5 s takes 30 frames, even if the sum ends slightly below 0.5.
    const double total = seconds > 0.0 ? seconds : clip->length();
    while (world.time().unscaledTime + kFrame / 2 < total) world.frame(kFrame);

    const std::vector<float>& mixed = system.captured();
    std::vector<int16_t> pcm(mixed.size());
    // Clamping comes before scaling, because a mix louder than full scale would not fit 16 bits:
    // 1.5 becomes 32767, and -1.0 becomes -32767.
    for (size_t i = 0; i < mixed.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(mixed[i], -1.0f, 1.0f) * 32767.0f));
    return engine::WavFile::write(wav.string(), 2, engine::AudioDevice::kRate, pcm);
}
