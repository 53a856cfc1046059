#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"
#include "kit/ui/PopupBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The run's pause: freezes game time while open; resume, replay the map, or go home.
class PopupPause : public Brasko::SingletonGame<PopupPause> {
public:
    NR_COMPONENT(PopupPause);

    engine::Ref<::PopupBase> PopupBase;
    /// HUD objects hidden while paused.
    std::vector<engine::Ref<engine::GameObject>> HideList;

    /// Time scale 0, then the popup opens on real time.
    void Show();
    /// Time scale 1 and the HUD back.
    void Hide();
    void OnClickHome();
    /// The same map and difficulty level again, without the loading scene.
    void OnClickReplay();
    void OnClickResume();

    static void Register(engine::TypeRegistry& r);
};
