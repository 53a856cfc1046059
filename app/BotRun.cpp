/*
 * Plays one complete game run with the playtest bot at the controls and reports how it ended. To
 * do so, playBotRun builds AppOptions, installs two hooks and calls runGame: the first hook
 * creates the bot and makes it the input source, the second checks the outcome after each frame
 * and stops the run. The hooks write into locals of playBotRun, so those must stay alive until
 * runGame returns. Afterwards the recorded input can be saved as a script.
 */
#include "app/BotRun.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "app/GameRunner.h"
#include "bot/PlaytestBot.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/manager/GameManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/MapModels.h"
#include "game/utils/SettingUtils.h"

namespace {

/// In a window the bot's input replaces the player's: the window's own events are still taken
/// (closing it ends the run) but what they would press is dropped.
class WindowBotInput : public engine::InputSource {
public:
    WindowBotInput(engine::InputSource* window, bot::PlaytestBot& bot) : window_(window), bot_(bot) {}
    void pump(engine::InputState& state) override {
        if (window_) {
            engine::InputState ignored;
            window_->pump(ignored);
        }
        bot_.pump(state);
    }

private:
    engine::InputSource* window_;
    bot::PlaytestBot& bot_;
};

/// A profile folder of its own for a run, removed after it.
struct TempProfile {
    // Stays empty if the folder could not be made, which playBotRun tests.
    std::filesystem::path path;
    TempProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nightrun-bot-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
        // buffer.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempProfile() {
        // The error-code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Multiplies the controller's, the player's and the character's sensitivities into the scale the
// bot aims with. YawSensitive 2, look sensitivity 0.5 and character yaw 0.1 give 0.1; an inverted
// Y axis turns the pitch value negative. Fixed values stand in when there is no controller or
// character.
engine::Vec2 degreesPerPixel(engine::World& world) {
    const P_Controller* c = world.findObjectOfType<P_Controller>(true);
    const engine::FirstPersonCharacter* character = c ? c->Character.get() : nullptr;
    if (!c || !character) return {0.15f, 0.12f};
    const float s = SettingUtils::LookSensitivity();
    return {c->YawSensitive * s * character->yawSensitivity,
            c->PitchSensitive * s * character->pitchSensitivity * (SettingUtils::IsInvertY() ? -1.0f : 1.0f)};
}

}  // namespace

BotRunResult playBotRun(const BotRunOptions& options) {
    BotRunResult result;
    const MapConfig* config = MapModels::GetConfig(options.map);
    if (!config) {
        result.error = fmt::format("there is no map {}", options.map);
        return result;
    }
    // Made even when the caller gives a data folder; its destructor removes the temporary one on
    // return and leaves the given one alone.
    TempProfile temp;
    AppOptions o;
    o.headless = !options.window;
    o.dataDir = options.dataDir.empty() ? temp.path : options.dataDir;
    if (o.dataDir.empty()) {
        result.error = "cannot make a temporary profile folder";
        return result;
    }
    o.resources = options.resources;
    o.seed = options.seed;
    o.run.map = options.map;
    o.run.play = options.play;
    // A window run advances as a headless one does, so that its recording replays either way.
    o.window.fixedStep = true;

    bot::BotSettings settings;
    settings.mode = config->MapType == GameEnum::MapType::Hunter ? bot::BotMode::Hunter : bot::BotMode::Chase;
    settings.profile = options.profile;
    settings.seed = options.seed;

    // The input subsystem gets a raw pointer to one of these, and the recording is read after the
    // run, so both live outside the hook.
    std::unique_ptr<bot::PlaytestBot> player;
    std::unique_ptr<WindowBotInput> windowInput;
    bool ended = false;
    o.hooks.started = [&](engine::World& world) {
        // Needs the loaded scene, because the scale comes from the controller found in it; it is
        // set before the bot receives the settings.
        settings.degreesPerPixel = degreesPerPixel(world);
        player = std::make_unique<bot::PlaytestBot>(world, settings);
        auto* input = world.subsystem<engine::InputSubsystem>();
        if (!input) return;
        if (options.window) {
            windowInput = std::make_unique<WindowBotInput>(input->source(), *player);
            input->setSource(windowInput.get());
        } else {
            input->setSource(player.get());
        }
    };
    o.hooks.afterFrame = [&](engine::World& world) {
        ++result.frames;
        result.time = world.time().time;
        if (player) result.engagedAt = player->engagedAt();
        const P_Controller* pc = world.findObjectOfType<P_Controller>();
        const GameManager* gm = world.findObjectOfType<GameManager>();
        // Death is tested before the win and the time limit, so a frame that meets several of them
        // ends as a death.
        if (pc && pc->IsDeath) {
            // A monster's catch raises the banner at once; a death area goes straight to the popup.
            const engine::GameObject* banner = world.find("HudRun/Banner");
            result.cause = banner && banner->activeInHierarchy() ? "caught" : "death area";
            ended = true;
        } else if (gm && gm->IsEndGame) {
            result.won = true;
            ended = true;
        } else if (result.time >= kBotRunLimit) {
            result.cause = "time out";
            ended = true;
        }
        return !ended;
    };
    const int code = runGame(o);
    // Once a result is in, a non-zero exit code no longer matters.
    if (code != 0 && !ended) {
        result.error = fmt::format("the run stopped with exit code {}", code);
        return result;
    }
    // This happens, for example, when the window is closed before the run is decided.
    if (!ended) {
        result.error = "the run ended before a result";
        return result;
    }
    if (!options.recordDir.empty() && player) {
        std::error_code ec;
        // The error code is not tested here; a missing folder shows when the script file cannot be
        // opened.
        std::filesystem::create_directories(options.recordDir, ec);
        // Map 3, level 5, a profile named capable and seed 12 give bot_3_5_capable_seed12.txt;
        // running the same values again overwrites it.
        result.script = options.recordDir / fmt::format("bot_{}_{}_{}_seed{}.txt", options.map, options.play,
                                                        options.profile.name, options.seed);
        const std::string header = fmt::format(
            "nightrun bot run: map {} level {} profile {} seed {}\n"
            "{}\n"
            "replay: nightrun --headless --data-dir \"$(mktemp -d)\" --map {} --play {} --seed {} --frames "
            "{} "
            "--input-script FILE\n"
            "(in a fresh profile, as the bot played; in a window with --fixed-step in place of --headless)\n",
            options.map, options.play, options.profile.name, options.seed,
            botRunLine(1, options.seed, result), options.map, options.play, options.seed, result.frames);
        std::ofstream out(result.script, std::ios::binary | std::ios::trunc);
        out << player->recording().script(header);
        // The outcome fields stay filled, but playRuns takes any error text as a failed run and
        // stops the series.
        if (!out) result.error = fmt::format("cannot write {}", result.script.string());
    }
    return result;
}

std::string botRunLine(int index, std::uint64_t seed, const BotRunResult& r) {
    if (r.won) return fmt::format("run {} seed {} won {:.2f} s", index, seed, r.time);
    // For example: run 2 seed 11 lost 12.30 s caught.
    return fmt::format("run {} seed {} lost {:.2f} s {}", index, seed, r.time, r.cause);
}

// Counts from engagedAt, not from the start of the run: engaged at 12 s, a loss at 31 s makes 19 s
// and fails, while one at 32 s passes. A loss without any engagement fails, and a win passes at
// any time.
bool lasted20s(const BotRunResult& r) {
    return r.won || (r.engagedAt && r.time - *r.engagedAt >= 20.0);
}
