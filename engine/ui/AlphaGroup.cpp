/*
 * Makes the group's alpha known to the type registry by name.
 */
#include "engine/ui/AlphaGroup.h"

namespace engine::ui {

void AlphaGroup::Register(TypeRegistry& r) {
    r.add<AlphaGroup>().field("alpha", &AlphaGroup::alpha);
}

}  // namespace engine::ui
