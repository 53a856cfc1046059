/*
 * Loads and shares animation data for a world and ticks its animators. A controller request loads
 * its JSON and fetches the clips it names through the clip cache, so controllers share clips.
 * Animators are held in a list that the update walks after dropping nobody but the inactive from
 * that turn. Both caches keep only successes, so a failed load is tried again on the next request.
 */
#include "engine/animation/Animations.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/AssetCatalog.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Animations& Animations::of(World& world) {
    if (auto* a = world.subsystem<Animations>()) return *a;
    Animations* a = world.addSubsystem(std::make_unique<Animations>());
    // Registered only when the subsystem is created, so once per world. The check loads the
    // controller and so fills the cache; it holds a plain pointer, so the subsystem must outlive
    // its use.
    world.assets().addKind("animator", [a](std::string_view name) { return a->controller(name).ok(); });
    return *a;
}

Result<std::shared_ptr<const AnimationClip>> Animations::clip(const std::string& path) {
    using R = Result<std::shared_ptr<const AnimationClip>>;
    if (auto it = clips_.find(path); it != clips_.end()) return R(it->second);
    auto doc = world->resources().loadJson(path);
    if (!doc) return R::failure(doc.error());
    auto parsed = AnimationClip::fromJson(*doc.value(), path);
    if (!parsed) return R::failure(parsed.error());
    auto c = std::make_shared<const AnimationClip>(std::move(parsed.value()));
    clips_.emplace(path, c);
    return R(c);
}

Result<std::shared_ptr<const AnimatorController>> Animations::controller(std::string_view name) {
    using R = Result<std::shared_ptr<const AnimatorController>>;
    if (auto it = controllers_.find(name); it != controllers_.end()) return R(it->second);
    // The cache key is the bare name, while loading and error texts use the path: "door" becomes
    // "animators/door".
    std::string path = "animators/" + std::string(name);
    auto doc = world->resources().loadJson(path);
    if (!doc) return R::failure(doc.error());
    auto c =
        AnimatorController::fromJson(*doc.value(), path, [this](const std::string& p) { return clip(p); });
    if (!c) return c;
    controllers_.emplace(std::string(name), c.value());
    return c;
}

void Animations::add(Animator& a) {
    Ref<Animator> ref(&a);
    // Adding an animator twice must not list it twice, or it would be ticked twice per update.
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void Animations::remove(Animator& a) {
    Ref<Animator> ref(&a);
    std::erase(animators_, ref);
}

void Animations::afterUpdate(double dt, double unscaledDt) {
    // A tick may enable or disable other animators: walk a copy.
    std::vector<Ref<Animator>> now = animators_;
    for (const Ref<Animator>& ref : now) {
        Animator* a = ref.get();
        // The copy may still hold animators that were destroyed or disabled by an earlier tick, so
        // each is checked just before its turn. One added during the walk waits for the next
        // update.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->tick(a->unscaledTime ? unscaledDt : dt);
    }
    // Drops empty references after the walk, so the list does not grow with animators that went
    // away without being removed.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void registerAnimationComponents(TypeRegistry& r) {
    Animator::Register(r);
}

}  // namespace engine
