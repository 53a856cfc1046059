#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "bot/BotControls.h"
#include "bot/BotProfile.h"
#include "bot/InputRecording.h"
#include "bot/NavRoute.h"
#include "bot/Perception.h"
#include "engine/input/InputEvent.h"

namespace engine {
class World;
}

namespace bot {

/// Which game the bot plays: collect the energy with monsters after it, or hunt the monsters.
enum class BotMode { Chase, Hunter };

struct BotSettings {
    BotMode mode = BotMode::Chase;
    BotProfile profile = *BotProfile::named("capable");
    /// How far one pixel of mouse motion turns the view (yaw, pitch), degrees.
    engine::Vec2 degreesPerPixel{0.15f, 0.12f};
    std::uint64_t seed = 1;
};

/// A player made of code: every frame it takes in the world through its perception, decides
/// on what it perceived a reaction time ago, and plays through the keys and the mouse. It feeds
/// the frame's input as the window's event queue would, and records what it pressed.
class PlaytestBot : public engine::InputSource {
public:
    PlaytestBot(engine::World& world, BotSettings settings);
    ~PlaytestBot() override;

    void pump(engine::InputState& state) override;

    const InputRecording& recording() const { return recording_; }
    /// When the danger began, game time: the first hit on a monster of a Chase run, the end of
    /// the Hunter intro; none before.
    std::optional<double> engagedAt() const { return engagedAt_; }

private:
    struct Threat {
        const void* who = nullptr;
        engine::Vec3 position{0.0f};
        double seen = 0.0;
        bool heardOnly = false;
        /// How far from the bot it was when last seen.
        float distance = 0.0f;
        /// An earlier sighting to judge its speed by.
        engine::Vec3 sampled{0.0f};
        double sampledTime = 0.0;
        float sampledDistance = 0.0f;
        /// How long it has been seen not coming closer.
        double calmFor = 0.0;
    };

    Intent decide(double now);
    Intent chase(double now, const Snapshot& s);
    Intent hunt(double now, const Snapshot& s);
    void remember(double now, const Snapshot& s);
    const MonsterSight* nearestAlive(const Snapshot& s) const;
    /// The nearest monster, much nearer than `than`, that was in sight a moment ago and is not now.
    const Threat* nearerOutOfSight(double now, const Snapshot& s, float than) const;

    /// Walks the route to `goal`, replanned when due; false when there is no way.
    bool walkTo(const engine::Vec3& goal, double now, Intent& intent);
    /// Where to look while walking: towards the nearest place not yet seen that is in clear view.
    std::optional<engine::Vec2> glance(double now);
    /// Gives up the way when the bot has not got anywhere for a while.
    void unstick(double now);
    /// The next place to look for what is not yet seen; marks places reached.
    std::optional<engine::Vec3> exploreGoal(double now);
    /// After the first hit: the way that best joins the items known, the places not yet seen
    /// and getting away from the monsters; false when there is none.
    bool runAndCollect(double now, Intent& intent);
    /// How much a way leads the bot into the monsters' reach.
    float danger(const std::vector<engine::Vec3>& route, double now) const;
    /// The view that looks at `target` with the aim's own error and the gun's offset.
    engine::Vec2 aimAt(const engine::Vec3& target, double now);
    engine::Vec2 lookAlong(const engine::Vec3& direction, float pitch) const;
    /// Whether a monster is set on the bot (a Chase run after the first hit, until the bot has
    /// seen every monster it shot fall).
    bool pursued() const;
    /// Whether `t` is a monster the bot has shot that is still after it.
    bool hunting(const Threat& t) const;
    /// Whether the bot has shot at that monster and not yet seen it fall.
    bool wasShot(const void* who) const;
    void forgetShot(const void* who);
    /// Whether `t` is to be kept away from.
    bool dangerous(const Threat& t, double now) const;
    /// Chase, once the run is on: faces a monster the bot has shot and shoots it until it falls,
    /// backing away meanwhile; false when none is in sight or expected soon.
    bool fightBack(double now, const Snapshot& s, Intent& intent);
    /// The ground direction that takes the bot away from `from`, or sideways where a wall is
    /// behind; with `keepInSight`, only ways that keep that point in view (else none).
    engine::Vec3 backAway(const engine::Vec3& from,
                          std::optional<engine::Vec3> keepInSight = std::nullopt) const;
    /// Where a threat is taken to be now.
    engine::Vec3 threatAt(const Threat& t, double now) const;
    /// How far a ground point is from the nearest threat recently known.
    float threatDistance(const engine::Vec3& p, double now) const;
    bool aimedAt(const MonsterSight& m, double now) const;
    /// Where a monster seen moving will be now, as the eye that followed it judges.
    engine::Vec3 lead(const MonsterSight& m, double now) const;

    engine::World& world_;
    BotSettings settings_;
    std::unique_ptr<Perception> perception_;
    NavRoute routes_;
    BotControls controls_;
    InputRecording recording_;
    std::mt19937_64 random_;
    int frame_ = 0;
    std::optional<double> engagedAt_;
    bool introSeen_ = false;

    std::vector<Threat> threats_;
    /// The monsters the bot has shot at and not yet seen fall: they run at it for good, unless
    /// one is seen for a while not coming (the shot missed it).
    struct Shot {
        const void* who = nullptr;
        double at = 0.0;  ///< when the bot first shot at it
    };
    std::vector<Shot> shotAt_;
    std::deque<engine::Vec3> trail_;
    /// The fastest a monster has been seen to run; until then, as fast as the bot walks.
    float monsterSpeed_ = 0.0f;
    std::vector<engine::Vec3> places_;
    std::vector<bool> visited_;
    /// How often the bot set out for each place and gave it up.
    std::vector<int> tries_;
    std::optional<size_t> explore_;
    double exploreUntil_ = -1.0;
    std::optional<engine::Vec3> glanceAt_;
    double glanceUntil_ = -1.0;
    std::optional<engine::Vec3> goal_;
    std::vector<engine::Vec3> route_;
    double routeTime_ = -1.0;
    engine::Vec2 aimError_{0.0f};
    double aimErrorUntil_ = -1.0;
    double lastGrenade_ = -100.0;
    engine::Vec3 sidestep_{0.0f};
    engine::Vec3 lastWalk_{0.0f};
    double sidestepUntil_ = -1.0;
    engine::Vec3 stuckFrom_{0.0f};
    double stuckSince_ = 0.0;
};

}  // namespace bot
