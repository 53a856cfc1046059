/*
 * Moves the transforms of an object and the children below it from a state machine's clips. A
 * controller becomes a playback, and bind() resolves each curve's path once into a binding (target
 * plus property) with a table from state and binding to curve. From then on a tick ages the
 * running blend, advances the playback and writes the pose, sampling through that table without
 * looking up names again. The table is indexed by the controller's states, so it must be rebuilt
 * whenever the controller changes. While no controller is held, playback_ is null and the playback
 * calls return early.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/Animations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TransformChangeBurst.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// currentState() returns a reference, so the answer without a controller needs a string that
// outlives the call.
const std::string kNoState;
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    playback_ = c ? std::make_unique<AnimatorPlayback>(std::move(c)) : nullptr;
    bind();
}

void Animator::awake() {
    // A controller already set from code wins over the named one.
    if (playback_ || controller.empty()) return;
    auto c = Animations::of(world()).controller(controller.name);
    if (!c) {
        log::error("[Animator] {}: {}", gameObject().path(), c.error());
        return;
    }
    setController(c.value());
}

void Animator::onEnable() {
    // A blend left from before the disable must not run on, as the playback restarts from its
    // default state. The pose is applied at once, so the object shows that state without waiting
    // for the next tick.
    fade_ = Fade{};
    if (playback_) {
        playback_->reset();
        applyPose();
    }
    Animations::of(world()).add(*this);
}

void Animator::onDisable() {
    // Looks the subsystem up instead of using of(), which would add one just to remove from it.
    if (auto* a = world().subsystem<Animations>()) a->remove(*this);
}

void Animator::play(std::string_view state, std::optional<double> normalizedTime) {
    if (!playback_) return;
    // The index before the call tells a real change of state from a replay of the current one, and
    // the latter lets a running blend go on.
    const int before = playback_->currentIndex();
    if (!playback_->play(state, normalizedTime))
        log::warn("[Animator] {}: no state '{}' in {}", gameObject().path(), state,
                  playback_->controller().name);
    else if (playback_->currentIndex() != before)
        fade_ = Fade{};  // playing a state cuts to it
}

void Animator::setTrigger(std::string_view trigger) {
    if (!playback_) return;
    if (!playback_->setTrigger(trigger))
        log::warn("[Animator] {}: no transition uses trigger '{}' in {}", gameObject().path(), trigger,
                  playback_->controller().name);
}

void Animator::resetTrigger(std::string_view trigger) {
    if (playback_) playback_->resetTrigger(trigger);
}

const std::string& Animator::currentState() const {
    return playback_ ? playback_->currentState() : kNoState;
}

bool Animator::hasState(std::string_view state) const {
    return playback_ && playback_->controller().findState(state) >= 0;
}

void Animator::tick(double dt) {
    if (!playback_) return;
    const double step = dt * speed;
    const int before = playback_->currentIndex();
    const double beforeTime = playback_->timeInState();
    if (fade_.from >= 0) {
        // The state being left keeps moving during the blend at its own speed, while the blend's
        // clock below runs on the animator's step alone. With a step of 0.1 and a state speed of
        // 2, the old clip moves on 0.2 and the blend 0.1.
        fade_.fromTime += step * playback_->controller().states[fade_.from].speed;
        fade_.elapsed += step;
        if (fade_.elapsed >= fade_.duration) fade_ = Fade{};
    }
    // The new blend starts from the state and time read before advance(), with nothing elapsed, so
    // this tick still shows the old pose. With a duration of 0.2 and steps of 0.05, the next tick
    // weighs the new state at 0.25. A transition taken during a blend replaces it, and one without
    // a duration ends it.
    if (const auto* t = playback_->advance(step); t && t->duration > 0.0)
        fade_ = Fade{before, beforeTime, 0.0, t->duration};
    else if (t)
        fade_ = Fade{};
    applyPose();
}

// Captures the rest values from the transforms as they stand now, so the pose at the time of
// binding is what a state falls back to for properties its clip does not drive.
void Animator::bind() {
    bindings_.clear();
    curveOf_.clear();
    if (!playback_) return;
    const AnimatorController& c = playback_->controller();
    auto bindingFor = [&](const AnimationCurve& curve) -> int {
        GameObject* target = curve.path.empty() ? &gameObject() : gameObject().findChild(curve.path);
        if (!target) {
            log::warn("[Animator] {}: {} animates '{}', which is not below it", gameObject().path(), c.name,
                      curve.path);
            return -1;
        }
        // Curves of different states on the same target and property share one binding, which is
        // what lets a blend mix their values.
        for (size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].target.get() == target && bindings_[i].property == curve.property)
                return static_cast<int>(i);
        Binding b;
        b.target.reset(target);
        b.property = curve.property;
        const Transform& t = target->transform();
        if (curve.property == AnimatedProperty::Position) b.rest = t.localPosition();
        if (curve.property == AnimatedProperty::Scale) b.rest = t.localScale();
        if (curve.property == AnimatedProperty::Rotation) b.restRotation = t.localRotation();
        bindings_.push_back(b);
        return static_cast<int>(bindings_.size() - 1);
    };
    // The curves are gathered first and the table is filled afterwards, because the row width is
    // known only once every state has added its bindings. If state 0 drives only the position and
    // state 1 only the scale of one object, the table becomes {0, -1} and {-1, 0}.
    std::vector<std::vector<std::pair<int, int>>> pairs(c.states.size());
    for (size_t s = 0; s < c.states.size(); ++s) {
        const auto& clip = c.states[s].clip;
        if (!clip) continue;
        for (size_t k = 0; k < clip->curves.size(); ++k) {
            int b = bindingFor(clip->curves[k]);
            if (b >= 0) pairs[s].emplace_back(b, static_cast<int>(k));
        }
    }
    curveOf_.assign(c.states.size(), std::vector<int>(bindings_.size(), -1));
    // If one clip has two curves for the same target and property, the later one wins.
    for (size_t s = 0; s < pairs.size(); ++s)
        for (auto [b, k] : pairs[s]) curveOf_[s][b] = k;
}

Animator::ClipTime Animator::clipTime(int state, double timeInState) const {
    const auto& clip = playback_->controller().states[state].clip;
    return {state, clip ? clip->localTime(timeInState) : 0.0};
}

Vec3 Animator::sampleVec(const ClipTime& at, size_t binding) const {
    int curve = curveOf_[at.state][binding];
    if (curve < 0) return bindings_[binding].rest;
    // The clip needs no null check here, since bind() gives a curve index only to states that have
    // a clip.
    return playback_->controller().states[at.state].clip->curves[curve].sample(at.local);
}

Quat Animator::sampleRotation(const ClipTime& at, size_t binding) const {
    int curve = curveOf_[at.state][binding];
    if (curve < 0) return bindings_[binding].restRotation;
    // Rotation curves hold Euler angles in degrees. They become quaternions before any blending,
    // so a blend from 350 to 10 degrees about one axis turns 20 degrees through 0 and not 340 the
    // other way.
    return eulerDeg(playback_->controller().states[at.state].clip->curves[curve].sample(at.local));
}

void Animator::applyPose() {
    if (!playback_ || curveOf_.empty()) return;
    const int state = playback_->currentIndex();
    const double time = playback_->timeInState();
    // While a transition blends, the old state's pose gives way to the new one's.
    const bool blending = fade_.from >= 0 && fade_.duration > 0.0;
    // The weight of the new state: 0 shows only the old pose, 1 only the new one, and without a
    // blend it is 1.
    const float w = blending ? static_cast<float>(std::clamp(fade_.elapsed / fade_.duration, 0.0, 1.0)) : 1.f;
    // Each clip's own time once for all its curves.
    const ClipTime now = clipTime(state, time);
    const ClipTime old = blending ? clipTime(fade_.from, fade_.fromTime) : now;
    // The parts are set one by one, each below the last: each part is marked as moved once.
    const TransformChangeBurst burst;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        GameObject* target = b.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        // A part already where the pose puts it is left alone: setting it would mark it and
        // everything below it as moved, every frame, for the parts a clip holds still.
        if (b.property == AnimatedProperty::Rotation) {
            Quat q = sampleRotation(now, i);
            if (blending) q = glm::slerp(sampleRotation(old, i), q, w);
            if (glm::normalize(q) != t.localRotation()) t.setLocalRotation(q);
            continue;
        }
        Vec3 v = sampleVec(now, i);
        if (blending) v = glm::mix(sampleVec(old, i), v, w);
        if (b.property == AnimatedProperty::Position) {
            if (v != t.localPosition()) t.setLocalPosition(v);
        } else if (v != t.localScale()) {
            t.setLocalScale(v);
        }
    }
}

void Animator::Register(TypeRegistry& r) {
    r.add<Animator>()
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine
