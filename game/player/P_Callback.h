#pragma once
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"

namespace engine {
class TypeRegistry;
}

/// The player's notifications, held by the game scene.
class P_Callback : public Brasko::SingletonGame<P_Callback> {
public:
    NR_COMPONENT(P_Callback);

    /// Raised when a monster has caught the player.
    Brasko::CallbackList<> PlayerDeathCallback;
    /// Nothing raises it; it gets an empty handler when this component starts.
    Brasko::CallbackList<> PlayerRebornCallback;

    void Start() override;
    /// Adds the handler that shows the end-of-run banner.
    void PlayerDeath();
    void PlayerReborn();

    static void Register(engine::TypeRegistry& r);
};
