#include "bot/PlaytestBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace bot {
namespace {

using engine::Vec2;
using engine::Vec3;

/// The HUD elements a player reads: the energy counter comes up with the first hit of a Chase
/// run, the Hunter intro covers the view until the hunt begins.
constexpr const char* kEnergyCounter = "HudRun/RunHud/EnergyCounter";
constexpr const char* kHunterIntro = "HudRun/RunHud/IntroHunter";

/// Seconds of game time before the bot first acts.
constexpr double kSettle = 0.5;
/// Distance from which the bot strikes a calm monster, world units.
constexpr float kStrikeRange = 35.0f;
/// Nearer than this the bot backs off before it strikes.
constexpr float kStrikeNearest = 18.0f;
constexpr float kStrikeNearestOfSight = 0.6f;
/// Nearer than this the bot does not strike at all.
constexpr float kStrikeClosest = 9.0f;
/// Hunter: a monster this much nearer than the one in sight, and within reach, that went out of
/// sight so many seconds ago or less is looked for first.
constexpr float kNearerBy = 5.0f;
constexpr float kNearerWithin = 18.0f;
constexpr double kOutOfSightFor = 1.5;
/// Hunter: the bot backs away from a monster nearer than this.
constexpr float kKeepDistance = 11.0f;
/// Free floor the bot wants behind it when it backs away, world units.
constexpr float kBackRoom = 4.0f;
/// Chase: the bot gives ground to a monster it has shot nearer than this.
constexpr float kStandOff = 30.0f;
/// Chase: seconds a monster the bot has shot is looked for after it was last seen; later it is
/// only kept out of the way.
constexpr double kExpectFor = 6.0;
/// Chase: a monster the bot has shot that has not come for it in this many seconds is taken to
/// be dead or lost.
constexpr double kGivenUpAfter = 12.0;
/// Half the width of a figure the crosshair must be on, world units.
constexpr float kOnTarget = 0.4f;
/// Monsters this close together are a group worth a grenade.
constexpr float kGroupRadius = 5.0f;
constexpr double kGrenadeEvery = 4.0;
/// Threats are kept in mind this long after the last sight or sound.
constexpr double kThreatMemory = 8.0;
/// A monster only heard is taken to be this far off.
constexpr float kHeardDistance = 14.0f;
constexpr double kReplan = 0.4;
/// Heard directions closer than this (cosine, 30 degrees) are one source.
constexpr float kSameWay = 0.866f;
/// A corner of the route this near is passed.
constexpr float kCorner = 0.9f;
constexpr double kAimErrorHold = 0.6;
constexpr float kExploreSpacing = 3.5f;
constexpr float kReached = 3.5f;
/// A place the bot stands this near to counts as seen whichever way it looks, world units.
constexpr float kStoodOn = 1.5f;
/// A place in clear view nearer than this counts as seen, world units.
constexpr float kLookRange = 8.0f;
/// Seconds the bot looks one way before it picks the next way to look.
constexpr double kGlanceHold = 0.6;
/// Seconds without getting a metre further before the bot counts as held up.
constexpr double kStuckAfter = 2.5;
/// How far and how long a bot held up steps aside, world units and seconds.
constexpr float kSidestep = 1.0f;
constexpr double kSidestepFor = 0.3;
/// Seconds the bot tries for a place before it gives it up.
constexpr double kExploreGiveUp = 20.0;
/// What each time a place was given up adds to the way there, world units.
constexpr float kGiveUpCost = 80.0f;
/// How many of the nearest places not yet seen are weighed by the way there.
constexpr size_t kWeighed = 12;
/// Within this reach of a monster the bot looks for places to run to as well.
constexpr float kPressed = 40.0f;
/// How much of a way is weighed against the monsters, and in what steps, world units.
constexpr float kDangerReach = 40.0f;
constexpr float kDangerStep = 2.0f;
/// Seconds ahead of a monster at every point of the way that the bot wants, and the cost of
/// each second short of it.
constexpr float kSafeTime = 1.0f;
constexpr float kDangerCost = 40.0f;
/// Near enough to the place a monster was last seen to know it is not there.
constexpr float kSearched = 8.0f;
/// Seconds over which the eye judges a monster's speed.
constexpr double kJudgeOver = 0.3;
/// A monster shot at that closes in slower than this, world units per second, for that long is
/// taken to have been missed.
constexpr float kCalmClosing = 1.0f;
constexpr double kCalmAfter = 3.0;
/// Seconds between the two looks the hand leads a moving figure by.
constexpr double kLeadSpan = 0.1;
/// No monster is judged faster than this, world units per second.
constexpr float kFastestJudged = 30.0f;
/// The nearest a pursuer out of sight is taken to be, world units.
constexpr float kNearBehind = 4.0f;
/// The bot's trail: a point every this many world units, so many points.
constexpr float kTrailStep = 1.0f;
constexpr size_t kTrailLength = 200;
/// The head start of the way already taken over a new one.
constexpr float kStayBonus = 30.0f;
constexpr double kLookBackEvery = 3.0;
constexpr double kLookBackFor = 0.7;

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

/// How far the way through `route` is from `from`.
float routeLength(const std::vector<Vec3>& route, const Vec3& from) {
    float len = 0.0f;
    Vec3 at = from;
    for (const Vec3& corner : route) {
        len += glm::length(corner - at);
        at = corner;
    }
    return len;
}

Vec2 anglesTo(const Vec3& from, const Vec3& to) {
    const Vec3 d = to - from;
    const float len = std::max(glm::length(d), 1e-4f);
    return {glm::degrees(std::atan2(-d.x, -d.z)),
            glm::degrees(std::asin(std::clamp(d.y / len, -1.0f, 1.0f)))};
}

}  // namespace

PlaytestBot::PlaytestBot(engine::World& world, BotSettings settings)
    : world_(world),
      settings_(settings),
      routes_(world),
      controls_(settings.profile, settings.degreesPerPixel),
      random_(settings.seed * 0x9E3779B97F4A7C15ull + 7) {}

PlaytestBot::~PlaytestBot() = default;

void PlaytestBot::pump(engine::InputState& state) {
    const double now = world_.time().time;
    const double dt = std::max(world_.time().unscaledDeltaTime, 1e-3);
    std::vector<engine::InputEvent> events;
    if (!perception_ || !perception_->hasBody())
        perception_ = std::make_unique<Perception>(world_, settings_.seed);
    if (perception_->hasBody()) {
        perception_->update(now);
        const Intent intent = decide(now);
        events = controls_.operate(intent, perception_->yaw(), perception_->pitch(), dt);
    }
    for (const engine::InputEvent& e : events) state.apply(e);
    recording_.add(frame_, events);
    ++frame_;
}

const MonsterSight* PlaytestBot::nearestAlive(const Snapshot& s) const {
    const MonsterSight* best = nullptr;
    for (const MonsterSight& m : s.monsters)
        if (!m.dying && (!best || m.distance < best->distance)) best = &m;
    return best;
}

const PlaytestBot::Threat* PlaytestBot::nearerOutOfSight(double now, const Snapshot& s, float than) const {
    const Threat* best = nullptr;
    for (const Threat& t : threats_) {
        if (t.heardOnly || now - t.seen > kOutOfSightFor || t.distance > kNearerWithin ||
            t.distance > than - kNearerBy)
            continue;
        if (std::any_of(s.monsters.begin(), s.monsters.end(),
                        [&](const MonsterSight& m) { return m.who == t.who; }))
            continue;
        if (!best || t.distance < best->distance) best = &t;
    }
    return best;
}

void PlaytestBot::remember(double now, const Snapshot& s) {
    for (const MonsterSight& m : s.monsters) {
        auto it =
            std::find_if(threats_.begin(), threats_.end(), [&](const Threat& t) { return t.who == m.who; });
        if (m.dying) {
            if (it != threats_.end()) threats_.erase(it);
            forgetShot(m.who);
            continue;
        }
        if (it == threats_.end() || it->heardOnly || s.time - it->seen > 0.5) {
            if (it == threats_.end()) it = threats_.insert(threats_.end(), Threat{m.who});
            it->sampled = m.position;
            it->sampledTime = s.time;
            it->sampledDistance = m.distance;
            it->calmFor = 0.0;
        } else if (const double span = s.time - it->sampledTime; span >= kJudgeOver) {
            // How fast monsters run, as the eye judges it over a little while in sight.
            const float seenSpeed = flatDistance(m.position, it->sampled) / static_cast<float>(span);
            monsterSpeed_ = std::max(monsterSpeed_, std::min(seenSpeed, kFastestJudged));
            // One shot at that is seen for a while not coming closer was missed: it is calm.
            const float closing = (it->sampledDistance - m.distance) / static_cast<float>(span);
            it->calmFor = closing < kCalmClosing ? it->calmFor + span : 0.0;
            if (it->calmFor >= kCalmAfter) forgetShot(m.who);
            it->sampled = m.position;
            it->sampledTime = s.time;
            it->sampledDistance = m.distance;
        }
        it->position = m.position;
        it->distance = m.distance;
        it->seen = s.time;
        it->heardOnly = false;
    }
    // A sound heard again from about the same way is the same monster.
    const Vec3 here = perception_->feet();
    for (const SoundCue& c : s.sounds) {
        const Vec3 guess = here + c.direction * kHeardDistance;
        auto same = std::find_if(threats_.begin(), threats_.end(), [&](const Threat& t) {
            if (!t.heardOnly) return false;
            const Vec3 d(t.position.x - here.x, 0.0f, t.position.z - here.z);
            return glm::length(d) > 1e-3f && glm::dot(glm::normalize(d), c.direction) > kSameWay;
        });
        if (same != threats_.end())
            *same = {nullptr, guess, s.time, true};
        else
            threats_.push_back({nullptr, guess, s.time, true});
    }
    // One that has not come for so long since it was shot at or last seen is dead out of sight,
    // or cannot reach the bot, or was missed and went its way.
    std::erase_if(shotAt_, [&](const Shot& shot) {
        auto t = std::find_if(threats_.begin(), threats_.end(),
                              [&](const Threat& x) { return x.who == shot.who; });
        const double last = t != threats_.end() ? std::max(t->seen, shot.at) : shot.at;
        return now - last > kGivenUpAfter;
    });
    // The bot's own trail: a pursuer out of sight is somewhere along it.
    const Vec3 feet = perception_->feet();
    if (trail_.empty() || flatDistance(trail_.back(), feet) >= kTrailStep) trail_.push_back(feet);
    while (trail_.size() > kTrailLength) trail_.pop_front();
    std::erase_if(threats_, [&](const Threat& t) {
        if (t.heardOnly) return now - t.seen > 2.0;
        // A monster set on the bot chases it for good: it is never given up for lost.
        if (hunting(t)) return false;
        // Else one out of sight is not where the bot looks and sees nothing, and one not seen
        // for long is lost track of.
        if (now - t.seen > kThreatMemory) return true;
        return t.seen < s.time && now - t.seen > 0.5 && perception_->wouldSee(threatAt(t, now));
    });
}

bool PlaytestBot::pursued() const {
    return engagedAt_ && settings_.mode == BotMode::Chase && !shotAt_.empty();
}

bool PlaytestBot::wasShot(const void* who) const {
    return std::any_of(shotAt_.begin(), shotAt_.end(), [&](const Shot& s) { return s.who == who; });
}

void PlaytestBot::forgetShot(const void* who) {
    std::erase_if(shotAt_, [&](const Shot& s) { return s.who == who; });
}

bool PlaytestBot::hunting(const Threat& t) const {
    return pursued() && wasShot(t.who);
}

bool PlaytestBot::dangerous(const Threat& t, double now) const {
    // In a chase a calm monster harms nobody: only the ones shot, and what may be them.
    if (settings_.mode == BotMode::Chase) return hunting(t) || (pursued() && t.heardOnly);
    return now - t.seen <= kThreatMemory;
}

Vec3 PlaytestBot::threatAt(const Threat& t, double now) const {
    if (!hunting(t) || now - t.seen < 0.3) return t.position;
    // Once the run is on, a monster out of sight is taken to be on the bot's trail, closing in by
    // how much faster it runs than the bot.
    const float faster = std::max(monsterSpeed_ - perception_->walkSpeed(), 0.0f);
    float behind = std::max(kNearBehind, t.distance - faster * static_cast<float>(now - t.seen));
    Vec3 at = perception_->feet();
    for (auto it = trail_.rbegin(); it != trail_.rend(); ++it) {
        const float step = flatDistance(at, *it);
        if (step >= behind) return at + (*it - at) * (behind / step);
        behind -= step;
        at = *it;
    }
    return t.position;
}

float PlaytestBot::threatDistance(const Vec3& p, double now) const {
    float best = std::numeric_limits<float>::max();
    for (const Threat& t : threats_)
        if (dangerous(t, now)) best = std::min(best, flatDistance(p, threatAt(t, now)));
    return best;
}

Intent PlaytestBot::decide(double now) {
    // Decisions rest on what was perceived a reaction time ago; the body is felt at once.
    // The first moments go to taking in where the run has put the bot.
    if (now < kSettle) return {};
    const Snapshot& s = perception_->recalled(settings_.profile.reaction);
    remember(now, s);
    if (!engagedAt_) {
        if (settings_.mode == BotMode::Chase) {
            if (perception_->hudShows(kEnergyCounter)) {
                engagedAt_ = now;
                // The items show now: every place is worth a look again.
                std::fill(visited_.begin(), visited_.end(), false);
                explore_.reset();
            }
        } else if (perception_->hudShows(kHunterIntro)) {
            introSeen_ = true;
        } else if (introSeen_) {
            engagedAt_ = now;
        }
    }
    Intent intent = settings_.mode == BotMode::Chase ? chase(now, s) : hunt(now, s);
    // Held up on a corner the way does not know of: a step aside first, as anyone would.
    if (now < sidestepUntil_) intent.walk = sidestep_;
    lastWalk_ = Vec3(intent.walk.x, 0.0f, intent.walk.z);
    return intent;
}

Vec2 PlaytestBot::lookAlong(const Vec3& direction, float pitch) const {
    return {glm::degrees(std::atan2(-direction.x, -direction.z)), pitch};
}

Vec2 PlaytestBot::aimAt(const Vec3& target, double now) {
    if (now >= aimErrorUntil_) {
        // A point of the disc of the profile's aim error, drawn afresh every little while.
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        const float r = settings_.profile.aimError * std::sqrt(unit(random_));
        const float a = unit(random_) * 6.2831853f;
        aimError_ = {r * std::cos(a), r * std::sin(a)};
        aimErrorUntil_ = now + kAimErrorHold;
    }
    return anglesTo(perception_->eye(), target) + aimError_ - perception_->aimOffset();
}

Vec3 PlaytestBot::lead(const MonsterSight& m, double now) const {
    // The eye follows a moving figure and the hand leads it: it is aimed at where it will be
    // by the time the shot goes, judged from how it moved between two looks.
    const double reaction = settings_.profile.reaction;
    const Snapshot& before = perception_->recalled(reaction + kLeadSpan);
    const Snapshot& seen = perception_->recalled(reaction);
    const auto was = std::find_if(before.monsters.begin(), before.monsters.end(),
                                  [&](const MonsterSight& o) { return o.who == m.who; });
    const double span = seen.time - before.time;
    if (was == before.monsters.end() || span < 0.5 * kLeadSpan) return m.body;
    Vec3 v = (m.body - was->body) / static_cast<float>(span);
    v.y = 0.0f;
    if (glm::length(v) > kFastestJudged) v *= kFastestJudged / glm::length(v);
    return m.body + v * static_cast<float>(now - seen.time);
}

bool PlaytestBot::aimedAt(const MonsterSight& m, double now) const {
    // The trigger is pulled once the crosshair is on the figure as far as the bot can tell (its
    // own aim error is what it cannot tell), and only at a figure in clear view.
    if (!m.clear) return false;
    const Vec3 point = lead(m, now);
    const Vec2 want = anglesTo(perception_->eye(), point) + aimError_ - perception_->aimOffset();
    const float d =
        glm::length(Vec2(std::remainder(want.x - perception_->yaw(), 360.0f), want.y - perception_->pitch()));
    const float dist = std::max(glm::length(point - perception_->eye()), 1.0f);
    return d <= glm::degrees(std::atan(kOnTarget / dist));
}

bool PlaytestBot::walkTo(const Vec3& goal, double now, Intent& intent) {
    const Vec3 here = perception_->feet();
    if (!goal_ || flatDistance(*goal_, goal) > 0.5f || now - routeTime_ >= kReplan) {
        route_ = routes_.find(here, goal);
        goal_ = goal;
        routeTime_ = now;
    }
    while (!route_.empty() && flatDistance(route_.front(), here) < kCorner) route_.erase(route_.begin());
    if (route_.empty()) return false;
    intent.walk = route_.front() - here;
    intent.walk.y = 0.0f;
    return true;
}

std::optional<Vec3> PlaytestBot::exploreGoal(double now) {
    if (places_.empty()) {
        // Only the places the bot can walk to: not roofs, not closed yards.
        const Vec3 from = perception_->feet();
        for (const Vec3& p : routes_.spread(kExploreSpacing)) {
            const auto way = routes_.find(from, p);
            if (!way.empty() && glm::length(way.back() - p) < 1.0f) places_.push_back(p);
        }
        visited_.assign(places_.size(), false);
        tries_.assign(places_.size(), 0);
    }
    const Vec3 here = perception_->feet();
    // A place is seen once the bot has stood there or had it in view near enough: a nook passed
    // by with the eyes elsewhere, or behind a hedge, is not.
    for (size_t i = 0; i < places_.size(); ++i) {
        if (visited_[i]) continue;
        const float d = flatDistance(places_[i], here);
        if (d < kStoodOn || (d < kLookRange && perception_->wouldSee(places_[i]))) visited_[i] = true;
    }
    // The bot keeps to the place it set out for until it gets there or gives it up.
    if (explore_ && !visited_[*explore_] && now < exploreUntil_) return places_[*explore_];
    // A place given up is tried again later, after the others.
    if (explore_ && !visited_[*explore_]) ++tries_[*explore_];
    explore_.reset();
    // The nearest place not yet seen by the way there (in a maze the place behind the hedge is
    // far), with places near a known threat and places given up left for later.
    std::vector<std::pair<float, size_t>> near;
    for (size_t i = 0; i < places_.size(); ++i)
        if (!visited_[i])
            near.emplace_back(flatDistance(places_[i], here) + kGiveUpCost * static_cast<float>(tries_[i]),
                              i);
    const size_t weighed = std::min(near.size(), kWeighed);
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(weighed), near.end());
    float bestCost = std::numeric_limits<float>::max();
    for (size_t k = 0; k < weighed; ++k) {
        const size_t i = near[k].second;
        const std::vector<Vec3> way = routes_.find(here, places_[i]);
        float cost = near[k].first;
        if (!way.empty()) cost += routeLength(way, here) - flatDistance(places_[i], here);
        if (threatDistance(places_[i], now) < 12.0f) cost += 60.0f;
        if (cost < bestCost) {
            bestCost = cost;
            explore_ = i;
        }
    }
    if (!explore_) {
        // Everything seen: look again, from the start.
        std::fill(visited_.begin(), visited_.end(), false);
        std::fill(tries_.begin(), tries_.end(), 0);
        if (places_.empty()) return std::nullopt;
        explore_ = static_cast<size_t>(random_() % places_.size());
    }
    exploreUntil_ = now + kExploreGiveUp;
    return places_[*explore_];
}

std::optional<Vec2> PlaytestBot::glance(double now) {
    if (now >= glanceUntil_) {
        // The nearest place not yet seen that a turn of the head would show: a side way, a nook.
        glanceAt_.reset();
        glanceUntil_ = now + kGlanceHold;
        const Vec3 eye = perception_->eye();
        float best = kLookRange;
        for (size_t i = 0; i < places_.size(); ++i) {
            const float d = flatDistance(places_[i], eye);
            if (visited_[i] || d >= best || d < kStoodOn) continue;
            const Vec3 chest = places_[i] + Vec3(0.0f, 1.2f, 0.0f);
            if (!perception_->clearView(chest)) continue;
            best = d;
            glanceAt_ = places_[i];
        }
    }
    if (!glanceAt_) return std::nullopt;
    return lookAlong(*glanceAt_ - perception_->feet(), 0.0f);
}

void PlaytestBot::unstick(double now) {
    const Vec3 here = perception_->feet();
    if (flatDistance(here, stuckFrom_) > 1.0f) {
        stuckFrom_ = here;
        stuckSince_ = now;
        return;
    }
    if (now - stuckSince_ <= kStuckAfter) return;
    // Held up where it stands: the way and the places about here are given up, and the bot
    // steps aside.
    stuckFrom_ = here;
    stuckSince_ = now;
    // A step square to the way it was going, to whichever side the floor goes on.
    if (glm::length(lastWalk_) > 1e-3f) {
        const Vec3 ahead = glm::normalize(lastWalk_);
        const Vec3 side(-ahead.z, 0.0f, ahead.x);
        const bool left = (random_() & 1u) != 0;
        for (const Vec3& way : {left ? side : -side, left ? -side : side}) {
            if (!routes_.straight(here, here + way * kSidestep)) continue;
            sidestep_ = way;
            sidestepUntil_ = now + kSidestepFor;
            break;
        }
    }
    // Neither side open: back the way it came, over floor it has walked.
    for (auto it = trail_.rbegin(); now >= sidestepUntil_ && it != trail_.rend(); ++it) {
        Vec3 back = *it - here;
        back.y = 0.0f;
        if (glm::length(back) < kSidestep) continue;
        sidestep_ = glm::normalize(back);
        sidestepUntil_ = now + kSidestepFor;
        break;
    }
    goal_.reset();
    route_.clear();
    exploreUntil_ = now;
    for (size_t i = 0; i < places_.size(); ++i)
        if (flatDistance(places_[i], here) < kExploreSpacing &&
            perception_->clearView(places_[i] + Vec3(0.0f, 1.2f, 0.0f)))
            visited_[i] = true;
}

Intent PlaytestBot::chase(double now, const Snapshot& s) {
    Intent intent;
    const Vec3 here = perception_->feet();
    unstick(now);

    if (!engagedAt_) {
        // Find a calm monster and shoot it from a distance that leaves a head start: from too
        // far the shot misses, from too near the chase is over at once.
        if (const MonsterSight* m = nearestAlive(s)) {
            intent.view = aimAt(lead(*m, now), now);
            // In thick fog the window closes in, so that the monster stays in sight.
            const float nearest = std::min(kStrikeNearest, kStrikeNearestOfSight * perception_->sightRange());
            if (m->distance > kStrikeRange) {
                walkTo(m->position, now, intent);
            } else if (m->distance < nearest) {
                Vec3 away = here - m->position;
                away.y = 0.0f;
                if (glm::length(away) > 1e-3f) walkTo(here + glm::normalize(away) * 8.0f, now, intent);
            }
            // Where walls keep the view short, a monster is met near: it is struck while backing off.
            intent.attack = m->distance >= kStrikeClosest && aimedAt(*m, now);
            if (intent.attack && !wasShot(m->who)) shotAt_.push_back({m->who, now});
            return intent;
        }
        if (!s.sounds.empty()) {
            const Vec3 way = s.sounds.front().direction;
            intent.view = lookAlong(way, 0.0f);
            walkTo(here + way * 10.0f, now, intent);
            return intent;
        }
    } else if (fightBack(now, s, intent) || runAndCollect(now, intent)) {
        return intent;
    }
    if (auto g = exploreGoal(now); g && walkTo(*g, now, intent)) {
        // Looks about while it walks: into the ways not yet seen, else a slow sweep either side
        // of the way ahead.
        Vec2 v = lookAlong(intent.walk, 0.0f);
        v.x += 35.0f * static_cast<float>(std::sin(now * 1.3));
        intent.view = glance(now).value_or(v);
    } else {
        intent.view = Vec2(perception_->yaw() + 60.0f, 0.0f);
    }
    return intent;
}

float PlaytestBot::danger(const std::vector<Vec3>& route, double now) const {
    // The bot runs the way at its own speed; a monster runs straight at every point of it at the
    // speed it has been seen to run. A point the monster reaches first, or not long after, is a
    // trap; the worst point of the way counts.
    const float speed = std::max(perception_->walkSpeed(), 0.5f);
    const float theirs = monsterSpeed_ > 0.0f ? monsterSpeed_ : speed;
    const float lead = static_cast<float>(settings_.profile.reaction);
    float worst = 0.0f;
    Vec3 at = perception_->feet();
    float walked = 0.0f;
    for (const Vec3& corner : route) {
        const float leg = flatDistance(at, corner);
        for (float along = std::min(kDangerStep, leg); walked + along <= kDangerReach; along += kDangerStep) {
            const Vec3 p = at + (corner - at) * std::min(along / std::max(leg, 1e-3f), 1.0f);
            const float mine = (walked + along) / speed + lead;
            for (const Threat& t : threats_) {
                if (!dangerous(t, now)) continue;
                const float arrival = flatDistance(threatAt(t, now), p) / theirs;
                worst = std::max(worst, mine + kSafeTime - arrival);
            }
            if (along >= leg) break;
        }
        walked += leg;
        at = corner;
        if (walked > kDangerReach) break;
    }
    return worst * kDangerCost;
}

bool PlaytestBot::runAndCollect(double now, Intent& intent) {
    const Vec3 here = perception_->feet();
    // A way walked to its end is done with: the next one is chosen at once.
    while (!route_.empty() && flatDistance(route_.front(), here) < kCorner) route_.erase(route_.begin());
    if (route_.empty()) goal_.reset();
    if (now - routeTime_ >= kReplan || route_.empty()) {
        // The known items, places not yet seen and places to run to, each by the way there.
        struct Option {
            Vec3 goal;
            float cost;
        };
        std::vector<Option> options;
        for (const Vec3& p : perception_->items()) options.push_back({p, 0.0f});
        if (auto g = exploreGoal(now)) options.push_back({*g, 25.0f});
        const bool pressed = threatDistance(here, now) < kPressed;
        if (pressed)
            for (const Vec3& p : places_)
                if (const float d = flatDistance(p, here); d > 8.0f && d < 40.0f)
                    options.push_back({p, 30.0f});
        // The way already taken keeps a head start, so that the bot does not waver between two.
        if (goal_) options.push_back({*goal_, -kStayBonus});
        float best = std::numeric_limits<float>::max();
        std::vector<Vec3> bestRoute;
        std::optional<Vec3> bestGoal;
        for (const Option& o : options) {
            if (flatDistance(o.goal, here) > 90.0f) continue;
            std::vector<Vec3> r = routes_.find(here, o.goal);
            if (r.empty()) continue;
            const float cost = o.cost + routeLength(r, here) + danger(r, now);
            if (cost < best) {
                best = cost;
                bestRoute = std::move(r);
                bestGoal = o.goal;
            }
        }
        routeTime_ = now;
        route_ = std::move(bestRoute);
        goal_ = bestGoal;
    }
    while (!route_.empty() && flatDistance(route_.front(), here) < kCorner) route_.erase(route_.begin());
    if (route_.empty()) return false;
    intent.walk = route_.front() - here;
    intent.walk.y = 0.0f;
    intent.view = lookAlong(intent.walk, 0.0f);
    if (!pursued())
        if (auto g = glance(now)) intent.view = g;
    // Now and then a look back at where the pursuer was last, still running the same way.
    const Threat* last = nullptr;
    for (const Threat& t : threats_)
        if (!last || t.seen > last->seen) last = &t;
    if (last && now - last->seen > kLookBackFor && std::fmod(now, kLookBackEvery) < kLookBackFor)
        intent.view = lookAlong(threatAt(*last, now) - here, 0.0f);
    return true;
}

Vec3 PlaytestBot::backAway(const Vec3& from, std::optional<Vec3> keepInSight) const {
    // Back away while shooting, sideways from the monster when a wall is behind.
    const Vec3 here = perception_->feet();
    Vec3 away = here - from;
    away.y = 0.0f;
    if (glm::length(away) < 1e-3f) return perception_->viewForward() * -1.0f;
    away = glm::normalize(away);
    // Straight back where the floor goes on, else the way of the two sides and the back
    // diagonals that does: never back into a wall or a hole.
    // A monster being shot is kept in sight where a way back allows it; else any way back.
    const Vec3 side(-away.z, 0.0f, away.x);
    const Vec3 eyeUp = perception_->eye() - here;
    std::optional<Vec3> open;
    for (const Vec3& way : {away, glm::normalize(away + side), glm::normalize(away - side), side, -side}) {
        if (!routes_.straight(here, here + way * kBackRoom)) continue;
        if (!keepInSight || perception_->clearBetween(here + way * kBackRoom * 0.5f + eyeUp, *keepInSight))
            return way;
        if (!open) open = way;
    }
    return open.value_or(side);
}

bool PlaytestBot::fightBack(double now, const Snapshot& s, Intent& intent) {
    // A monster the bot has shot runs at it faster than it can run: it is faced and shot until
    // it falls, while the bot gives ground.
    const MonsterSight* target = nullptr;
    for (const MonsterSight& m : s.monsters)
        if (!m.dying && wasShot(m.who) && (!target || m.distance < target->distance)) target = &m;
    if (target) {
        intent.view = aimAt(lead(*target, now), now);
        intent.attack = aimedAt(*target, now);
        if (target->distance < kStandOff) intent.walk = backAway(target->position, target->body);
        return true;
    }
    // Out of sight, it is looked for where it must be coming from: the way it was last seen, or
    // the sound of it.
    const Threat* expected = nullptr;
    for (const Threat& t : threats_)
        if (hunting(t) && now - t.seen < kExpectFor && (!expected || t.seen > expected->seen)) expected = &t;
    if (!expected) return false;
    const Vec3 here = perception_->feet();
    Vec3 way = threatAt(*expected, now) - here;
    way.y = 0.0f;
    for (const SoundCue& c : s.sounds)
        if (glm::length(way) < 1e-3f || glm::dot(glm::normalize(way), c.direction) > 0.5f) way = c.direction;
    if (glm::length(way) < 1e-3f) return false;
    intent.view = lookAlong(way, 0.0f);
    intent.walk = backAway(here + way);
    return true;
}

Intent PlaytestBot::hunt(double now, const Snapshot& s) {
    Intent intent;
    const Vec3 here = perception_->feet();
    // The intro covers the view until the hunt begins.
    if (!engagedAt_) return intent;
    unstick(now);

    if (const MonsterSight* m = nearestAlive(s)) {
        // One much nearer that went behind something a moment ago comes first: it is looked for
        // where it went before a farther one is shot at.
        if (const Threat* hidden = nearerOutOfSight(now, s, m->distance)) {
            intent.view = lookAlong(hidden->position - here, 0.0f);
            if (hidden->distance < kKeepDistance) intent.walk = backAway(hidden->position);
            return intent;
        }
        intent.view = aimAt(lead(*m, now), now);
        intent.attack = aimedAt(*m, now);
        int group = 0;
        for (const MonsterSight& o : s.monsters)
            if (!o.dying && flatDistance(o.position, m->position) < kGroupRadius) ++group;
        if (group >= 2 && m->distance > 7.0f && m->distance < 16.0f && now - lastGrenade_ > kGrenadeEvery) {
            intent.grenade = true;
            lastGrenade_ = now;
        }
        if (m->distance < kKeepDistance) {
            intent.walk = backAway(m->position);
        } else if (m->distance > 30.0f || !m->clear) {
            // Far off, or only partly in view (a head over a wall): closer, for a clear shot.
            walkTo(m->position, now, intent);
        }
        return intent;
    }
    if (!s.sounds.empty()) {
        // Each sound heard in turn: the far one that was heard first may not be the one coming.
        const auto turn = static_cast<size_t>(now / kGlanceHold) % s.sounds.size();
        intent.view = lookAlong(s.sounds[turn].direction, 0.0f);
        return intent;
    }
    // The last place a monster was seen, until the bot has been there; else the places not yet
    // looked at.
    const Threat* last = nullptr;
    for (const Threat& t : threats_)
        if (!t.heardOnly && (!last || t.seen > last->seen)) last = &t;
    if (last && flatDistance(last->position, here) < kSearched) {
        threats_.erase(threats_.begin() + (last - threats_.data()));
        last = nullptr;
    }
    // A hunter on the move keeps looking about, and over the shoulder now and then: the hunted
    // come from any side.
    auto lookAbout = [&] {
        Vec2 v = lookAlong(intent.walk, 0.0f);
        v.x += 60.0f * static_cast<float>(std::sin(now * 1.4));
        if (std::fmod(now, kLookBackEvery + 1.0) < kLookBackFor) v.x += 180.0f;
        intent.view = v;
    };
    if (last && walkTo(last->position, now, intent)) {
        lookAbout();
        return intent;
    }
    if (auto g = exploreGoal(now); g && walkTo(*g, now, intent)) {
        lookAbout();
    } else {
        intent.view = Vec2(perception_->yaw() + 60.0f, 0.0f);
    }
    return intent;
}

}  // namespace bot
