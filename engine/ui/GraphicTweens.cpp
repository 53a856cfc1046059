/*
 * Builds tweens that read and write a graphic's colour through the world's Tweens. The callbacks
 * hold a Ref and test it, because the graphic may go while its object, which owns the tween, lives
 * on.
 */
#include "engine/ui/GraphicTweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Tween tweenAlpha(Graphic& graphic, float to, double duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::of(graphic.world())
        .to(graphic.gameObject(), std::function<float()>([g] { return g ? g->alpha() : 0.f; }), to, duration,
            [g](float a) {
                if (Graphic* p = g.get()) p->setAlpha(a);
            });
}

// Writes all four channels at each step, so alpha is shared with any tweenAlpha() running on the
// same graphic.
Tween tweenColor(Graphic& graphic, const Vec4& to, double duration) {
    Ref<Graphic> g(&graphic);
    return Tweens::of(graphic.world())
        .to(graphic.gameObject(), std::function<Vec4()>([g] { return g ? g->color : Vec4(0.f); }), to,
            duration, [g](const Vec4& c) {
                if (Graphic* p = g.get()) p->setColor(c);
            });
}

}  // namespace engine::ui
