#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class World;
}  // namespace engine

namespace bot {

/// A monster in sight: where it stands and whether it is falling dead, as the eye sees it.
struct MonsterSight {
    const void* who = nullptr;  ///< tells monsters apart from one look to the next
    engine::Vec3 position{0.0f};
    /// The middle of its figure, where a player aims.
    engine::Vec3 body{0.0f};
    float distance = 0.0f;
    bool dying = false;
    /// Whether the middle of the figure is in clear view, not only a head over a car.
    bool clear = false;
};

/// A monster heard: only the direction the sound comes from, level and with its error.
struct SoundCue {
    engine::Vec3 direction{0.0f};
};

/// What the bot took in at one moment.
struct Snapshot {
    double time = 0.0;
    std::vector<MonsterSight> monsters;
    std::vector<SoundCue> sounds;
};

/// The bot's senses, the only place it reads the world through. It sees monsters inside its
/// view cone when a physics ray from the eye reaches them, hears monsters whose positional
/// sound arrives loud enough and then knows only a rough direction, remembers the energy items
/// it has seen, and knows its own body. Everything it perceives is kept with its time, so the
/// bot can act on what it perceived a reaction time ago.
class Perception {
public:
    /// Full angle of the view cone, degrees.
    static constexpr float kViewCone = 90.0f;
    /// Farther than this nothing is made out even in clear air, world units.
    static constexpr float kSightRange = 60.0f;
    /// The share of light through the fog below which a figure is lost in it.
    static constexpr float kFogSight = 0.15f;
    /// The quietest sound heard, dB of gain at the listener.
    static constexpr float kHearingThreshold = -30.0f;
    /// The largest error of a heard direction, degrees either side.
    static constexpr float kHearingError = 15.0f;

    Perception(engine::World& world, std::uint64_t seed);

    /// Looks and listens once, at game time `now`.
    void update(double now);

    /// The latest snapshot taken no later than `delay` seconds ago (an empty one before that).
    const Snapshot& recalled(double delay) const;

    bool hasBody() const { return body_ != nullptr; }
    engine::Vec3 feet() const;
    engine::Vec3 eye() const;
    /// The view's yaw and pitch, degrees (yaw grows to the left, pitch upwards).
    float yaw() const;
    float pitch() const;
    engine::Vec3 viewForward() const;
    /// The bot's own top walking speed, world units per second.
    float walkSpeed() const;
    /// Where the held weapon's aim points, relative to the view: yaw and pitch offsets, degrees.
    engine::Vec2 aimOffset() const;
    /// Where the held weapon's aim starts, if a weapon is held.
    std::optional<engine::Vec3> aimOrigin() const;

    /// Whether the eye would make out a figure standing at `feet` now: in the cone, in sight range
    /// and with nothing in between.
    bool wouldSee(const engine::Vec3& feet) const;
    /// Whether nothing stands between the eye and `point` (whichever way the view looks) and it is
    /// in sight range.
    bool clearView(const engine::Vec3& point) const;
    /// Whether nothing the eye cannot see through stands between two points.
    bool clearBetween(const engine::Vec3& from, const engine::Vec3& to) const {
        return lineOfSight(from, to);
    }

    /// Energy items seen and not yet known to be gone.
    const std::vector<engine::Vec3>& items() const { return itemPositions_; }
    /// Whether a HUD element (a "/"-separated object path) is on screen.
    bool hudShows(std::string_view path) const;

    /// How far the eye makes out a figure through the air of the place, world units.
    float sightRange() const { return sightRange_; }
    /// The sight through fog of that density (per metre, exponential).
    static float sightThroughFog(float density);

    /// True when `target` is inside the view cone of an eye at `eye` looking along `forward`.
    static bool inCone(const engine::Vec3& eye, const engine::Vec3& forward, const engine::Vec3& target);
    /// Gain at the listener of a positional sound at `distance` under the inverse-distance
    /// clamped model the audio engine uses.
    static float distanceGain(float distance, float minDistance, float maxDistance, float rolloff);

private:
    bool lineOfSight(const engine::Vec3& from, const engine::Vec3& to) const;
    void look(Snapshot& s);
    void listen(Snapshot& s, double now);
    void lookForItems();

    engine::World& world_;
    float sightRange_ = kSightRange;
    engine::GameObject* body_ = nullptr;
    engine::GameObject* camera_ = nullptr;
    std::mt19937_64 random_;
    std::deque<Snapshot> history_;
    Snapshot empty_;

    struct Remembered {
        engine::Ref<engine::GameObject> item;
        engine::Vec3 position;
    };
    std::vector<Remembered> remembered_;
    std::vector<engine::Vec3> itemPositions_;

    struct Bearing {
        float error = 0.0f;
        double until = -1.0;
    };
    std::unordered_map<const engine::AudioSource*, Bearing> bearings_;
};

}  // namespace bot
