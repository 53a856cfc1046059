#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class World;

/// Runs every tween of a world in the animation phase of the frame. Each tween belongs to an
/// object and dies with it, silently; tweens keep running on inactive objects.
class Tweens : public Subsystem {
public:
    Tweens();
    ~Tweens() override;

    /// The world's tween subsystem, added on first use.
    static Tweens& of(World& world);

    /// The clock of tweens that do not choose one (scaled game time unless changed).
    void setDefaultClock(TweenClock c) { defaultClock_ = c; }
    TweenClock defaultClock() const { return defaultClock_; }

    /// Tweens from `from` to `to` and hands each value to `set`. A duration of 0 sets the end
    /// value at once; its completion call comes with the next update.
    Tween value(GameObject& owner, float from, float to, double duration, std::function<void(float)> set);
    Tween value(GameObject& owner, const Vec3& from, const Vec3& to, double duration,
                std::function<void(const Vec3&)> set);
    Tween value(GameObject& owner, const Vec4& from, const Vec4& to, double duration,
                std::function<void(const Vec4&)> set);
    /// Like value(), but the start value is read by `get` when the tween starts (after its delay).
    Tween to(GameObject& owner, std::function<float()> get, float to, double duration,
             std::function<void(float)> set);
    Tween to(GameObject& owner, std::function<Vec3()> get, const Vec3& to, double duration,
             std::function<void(const Vec3&)> set);
    Tween to(GameObject& owner, std::function<Vec4()> get, const Vec4& to, double duration,
             std::function<void(const Vec4&)> set);

    Tween localScale(GameObject& object, const Vec3& to, double duration);
    Tween localPosition(GameObject& object, const Vec3& to, double duration);
    Tween position(GameObject& object, const Vec3& to, double duration);
    Tween localRotation(GameObject& object, const Quat& to, double duration);

    /// Kills every tween of the object, without completion calls.
    void killAll(const GameObject& owner);
    /// Tweens still running or waiting.
    size_t count() const;

    void afterUpdate(double dt, double unscaledDt) override;

private:
    Tween add(GameObject& owner, double duration, std::function<void()> begin,
              std::function<void(float)> apply);

    std::shared_ptr<detail::TweenPool> pool_;
    TweenClock defaultClock_ = TweenClock::Scaled;
};

}  // namespace engine
