#pragma once
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "kit/base/MonoBase.h"
#include "kit/ui/PopupTweenType.h"
#include "kit/ui/TweenStats.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// Opens and closes a popup: the main panel comes up by scale, slide, fade or at once, while an
/// optional dark backdrop fades in to `FadeValue`; closing runs the other way. The game's popups
/// hold one of these and call it around their own content.
class PopupBase : public Brasko::MonoBase {
public:
    NR_COMPONENT(PopupBase);

    engine::Ref<engine::GameObject> PanelMain;
    /// The backdrop; none means the popup has no backdrop.
    engine::Ref<engine::GameObject> Fade;
    /// The opacity the backdrop (and a fading panel's image) reaches when shown.
    float FadeValue = 0.7f;
    /// Used only by Close, which plays its "Close" state.
    engine::Ref<engine::Animator> Animator;
    PopupTweenType TweenType = PopupTweenType::Scale;
    /// The duration of every tween of this popup, in seconds.
    float Time = 0.3f;
    TweenStats Stats;
    engine::Ease CurveShow = engine::Ease::BackOut;
    /// Eases the closing tweens, and the backdrop's fade-in of scaling and sliding popups.
    engine::Ease CurveHide = engine::Ease::Linear;
    /// True from Show until Hide or Exit.
    bool IsShow = false;

    /// Show and Hide stop what the previous one still animates: the latest call decides.
    void Show();
    void Hide();
    /// Closes at once, without animation.
    void Exit();
    /// Closes through the animation controller's "Close" state, then exits 0.5 s later.
    void Close();

    /// Also makes sure the world runs tweens before the first Show needs them.
    void Awake() override;

    static void Register(engine::TypeRegistry& r);

private:
    void showBackdrop(engine::Ease ease);
    void hideBackdrop();
    engine::Routine closeRoutine();
    engine::Tween& track(engine::Tween tween);
    void stopTweens();

    std::vector<engine::Tween> _tweens;
};
