#pragma once
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

/// Where the player hears from: put it on the camera. With several enabled, the latest enabled
/// one hears; with none, the listener stays at the world origin looking down -Z.
class AudioListener : public Component {
public:
    NR_COMPONENT(AudioListener);

    void onEnable() override;
    void onDisable() override;

    static void Register(TypeRegistry& r);
};

}  // namespace engine
