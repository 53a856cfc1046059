#include "engine/animation/Animator.h"

#include "engine/animation/Animations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const std::string kNoState;
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    playback_ = c ? std::make_unique<AnimatorPlayback>(std::move(c)) : nullptr;
    bind();
}

void Animator::awake() {
    if (playback_ || controller.empty()) return;
    auto c = Animations::of(world()).controller(controller.name);
    if (!c) {
        log::error("[Animator] {}: {}", gameObject().path(), c.error());
        return;
    }
    setController(c.value());
}

void Animator::onEnable() {
    if (playback_) {
        playback_->reset();
        applyPose();
    }
    Animations::of(world()).add(*this);
}

void Animator::onDisable() {
    if (auto* a = world().subsystem<Animations>()) a->remove(*this);
}

void Animator::play(std::string_view state, std::optional<double> normalizedTime) {
    if (!playback_) return;
    if (!playback_->play(state, normalizedTime))
        log::warn("[Animator] {}: no state '{}' in {}", gameObject().path(), state,
                  playback_->controller().name);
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
    playback_->advance(dt * speed);
    applyPose();
}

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
    for (size_t s = 0; s < pairs.size(); ++s)
        for (auto [b, k] : pairs[s]) curveOf_[s][b] = k;
}

void Animator::applyPose() {
    if (!playback_ || curveOf_.empty()) return;
    const auto& state = playback_->current();
    const std::vector<int>& curves = curveOf_[playback_->currentIndex()];
    double local = state.clip ? state.clip->localTime(playback_->timeInState()) : 0.0;
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        GameObject* target = b.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        // Properties that this state's clip leaves alone go back to where they were at rest.
        if (curves[i] < 0) {
            if (b.property == AnimatedProperty::Position) t.setLocalPosition(b.rest);
            if (b.property == AnimatedProperty::Scale) t.setLocalScale(b.rest);
            if (b.property == AnimatedProperty::Rotation) t.setLocalRotation(b.restRotation);
            continue;
        }
        Vec3 v = state.clip->curves[curves[i]].sample(local);
        if (b.property == AnimatedProperty::Position) t.setLocalPosition(v);
        if (b.property == AnimatedProperty::Scale) t.setLocalScale(v);
        if (b.property == AnimatedProperty::Rotation) t.setLocalRotation(eulerDeg(v));
    }
}

void Animator::Register(TypeRegistry& r) {
    r.add<Animator>()
        .field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine
