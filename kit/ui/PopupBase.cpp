/*
 * Opens and closes a popup by running tweens on its panel and backdrop, whose handles stay in
 * `_tweens` so that the next Show or Hide can kill them. An animated Show puts the panel in its
 * hidden state and drives it to the shown one; an animated Hide drives it back and leaves the
 * deactivation to completion calls. `IsShow` changes during the Show or Hide call itself, not when
 * the animation ends. Exit deactivates both objects at once, and Close reaches it through a timed
 * routine.
 */
#include "kit/ui/PopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using engine::Ease;
using engine::GameObject;
using engine::Ref;

namespace {

// The image is tested again at each read and write, because the tween outlives this call.
engine::Tween fadeImage(GameObject& object, float to, float time, Ease ease) {
    // The tween runs (and completes) even when the object has no image: its completion call
    // is what hides the object.
    Ref<engine::ui::Image> image(object.getComponent<engine::ui::Image>());
    auto& tweens = engine::Tweens::of(object.world());
    return tweens
        .to(object, std::function<float()>([image] { return image ? image->alpha() : 0.f; }), to, time,
            [image](float a) {
                if (image) image->setAlpha(a);
            })
        .ease(ease);
}

void setAlpha(GameObject& object, float a) {
    if (auto* image = object.getComponent<engine::ui::Image>()) image->setAlpha(a);
}

// Takes a Ref and tests it when called: completion calls run later, when the object may be gone.
void deactivate(Ref<GameObject> object) {
    if (object) object->setActive(false);
}

}  // namespace

void PopupBase::Awake() {
    MonoBase::Awake();
    // Added now, not in the middle of a later frame's physics or tween pass that opens the popup.
    engine::Tweens::of(world());
}

// A Show that came while a Hide still ran (or the other way round) would otherwise be undone by
// the older call's completion: the panel hidden while the popup counts as shown.
void PopupBase::stopTweens() {
    for (engine::Tween& t : _tweens) t.kill();
    _tweens.clear();
}

// The reference points into `_tweens`, so it holds only until the next track or stopTweens. Chain
// onComplete to it at once and don't keep it.
engine::Tween& PopupBase::track(engine::Tween tween) {
    return _tweens.emplace_back(tween);
}

void PopupBase::Show() {
    stopTweens();
    GameObject* panel = PanelMain.get();
    auto& tweens = engine::Tweens::of(world());
    switch (TweenType) {
        case PopupTweenType::Scale:
            if (panel) {
                // Set before the panel is activated, so it doesn't appear for a moment at the
                // scale it was left with. With the default Stats and Time it grows from (0, 0, 0)
                // to (1, 1, 1) in 0.3 s.
                panel->transform().setLocalScale(Stats.From);
                panel->setActive(true);
                track(tweens.localScale(*panel, Stats.To, Time).ease(CurveShow));
            }
            // CurveShow is BackOut by default, which runs past its target before settling. The
            // backdrop takes CurveHide, Linear by default, and so rises evenly to FadeValue.
            showBackdrop(CurveHide);
            break;
        case PopupTweenType::Position:
            if (panel) {
                panel->transform().setLocalPosition(Stats.From);
                panel->setActive(true);
                track(tweens.localPosition(*panel, Stats.To, Time).ease(CurveShow));
            }
            showBackdrop(CurveHide);
            break;
        case PopupTweenType::Static:
            // No alpha is set in this case: the backdrop shows at the opacity its image already
            // has.
            if (GameObject* fade = Fade.get()) fade->setActive(true);
            if (panel) panel->setActive(true);
            break;
        case PopupTweenType::Fade:
            if (panel) {
                panel->setActive(true);
                setAlpha(*panel, 0.f);
                track(fadeImage(*panel, FadeValue, Time, CurveShow));
            }
            showBackdrop(CurveShow);
            break;
    }
    IsShow = true;
}

void PopupBase::showBackdrop(Ease ease) {
    GameObject* fade = Fade.get();
    if (!fade) return;
    fade->setActive(true);
    setAlpha(*fade, 0.f);
    track(fadeImage(*fade, FadeValue, Time, ease));
}

// Sets no starting alpha, unlike showBackdrop, so a popup closed while still opening fades from
// the opacity it has reached. The tween is tracked even when this runs from a completion call,
// which lets a later Show stop it.
void PopupBase::hideBackdrop() {
    GameObject* fade = Fade.get();
    if (!fade) return;
    track(fadeImage(*fade, 0.f, Time, CurveHide)).onComplete([backdrop = Fade] { deactivate(backdrop); });
}

void PopupBase::Hide() {
    stopTweens();
    IsShow = false;
    GameObject* panel = PanelMain.get();
    auto& tweens = engine::Tweens::of(world());
    // Scaling and sliding popups take the backdrop away only once the panel is back.
    auto afterPanel = [self = Ref<PopupBase>(this), panel = PanelMain] {
        // The backdrop starts to fade only here, so closing takes twice Time: by default 0.3 s for
        // the panel and then 0.3 s for the backdrop.
        if (self) self->hideBackdrop();
        deactivate(panel);
    };
    switch (TweenType) {
        case PopupTweenType::Scale:
            // Without a panel there is no tween whose completion could remove the backdrop, so it
            // is faded directly.
            if (panel)
                track(tweens.localScale(*panel, Stats.From, Time).ease(CurveHide)).onComplete(afterPanel);
            else
                hideBackdrop();
            break;
        case PopupTweenType::Position:
            if (panel)
                track(tweens.localPosition(*panel, Stats.From, Time).ease(CurveHide)).onComplete(afterPanel);
            else
                hideBackdrop();
            break;
        case PopupTweenType::Static:
            deactivate(Fade);
            deactivate(PanelMain);
            break;
        case PopupTweenType::Fade:
            if (panel)
                track(fadeImage(*panel, 0.f, Time, CurveHide)).onComplete([p = PanelMain] { deactivate(p); });
            // Not chained to the panel's tween: both fade together and closing takes Time once.
            hideBackdrop();
            break;
    }
}

void PopupBase::Exit() {
    IsShow = false;
    deactivate(Fade);
    deactivate(PanelMain);
}

// The animation plays only from the "Open" state, but the routine starts in any case, so a popup
// without an animator also goes away after the delay. `IsShow` stays true until then.
void PopupBase::Close() {
    if (engine::Animator* animator = Animator.get(); animator && animator->currentState() == "Open")
        animator->play("Close");
    startRoutine(closeRoutine());
}

engine::Routine PopupBase::closeRoutine() {
    // A fixed delay, independent of Time: a "Close" state that plays for longer than this is cut
    // short when Exit deactivates the objects.
    co_await engine::WaitForSeconds(0.5);
    Exit();
}

// The quoted names are the ones the registry knows, so they must stay in step with the scene data
// that uses them. `IsShow` is run-time state and is not registered.
void PopupBase::Register(engine::TypeRegistry& r) {
    r.add<PopupBase>()
        .field("PanelMain", &PopupBase::PanelMain)
        .field("Fade", &PopupBase::Fade)
        .field("FadeValue", &PopupBase::FadeValue)
        .field("Animator", &PopupBase::Animator)
        .field("TweenType", &PopupBase::TweenType)
        .field("Time", &PopupBase::Time)
        .field("Stats", &PopupBase::Stats)
        .field("CurveShow", &PopupBase::CurveShow)
        .field("CurveHide", &PopupBase::CurveHide)
        .handler("Show", &PopupBase::Show)
        .handler("Hide", &PopupBase::Hide)
        .handler("Exit", &PopupBase::Exit)
        .handler("Close", &PopupBase::Close);
}
