#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

/// Fades an element and everything under it together: what is drawn has the opacity of its own
/// colour times that of every group above it. Hit tests are not changed.
class AlphaGroup : public Component {
public:
    NR_COMPONENT(AlphaGroup);

    float alpha = 1.f;

    static void Register(TypeRegistry& r);
};

}  // namespace engine::ui
