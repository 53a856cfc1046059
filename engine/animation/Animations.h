#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class World;
class TypeRegistry;

/// Ticks every enabled Animator of a world in the animation phase, and loads controllers
/// ("animators/<name>") and their clips from the resources once.
class Animations : public Subsystem {
public:
    /// The world's animation subsystem, added on first use; it registers the "animator" asset kind.
    static Animations& of(World& world);

    /// A controller by name; the error names the file and the field.
    Result<std::shared_ptr<const AnimatorController>> controller(std::string_view name);

    void add(Animator& a);
    void remove(Animator& a);

    void afterUpdate(double dt, double unscaledDt) override;

private:
    Result<std::shared_ptr<const AnimationClip>> clip(const std::string& path);

    std::vector<Ref<Animator>> animators_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

/// Registers the animation module's components.
void registerAnimationComponents(TypeRegistry& r);

}  // namespace engine
