#pragma once
#include "engine/core/TypeRegistry.h"
#include "kit/base/MonoBase.h"

/// A monster portrait, tagged with the id of the map whose monster it shows.
class ScpSlot : public Brasko::MonoBase {
public:
    NR_COMPONENT(ScpSlot);

    int Id = 0;

    static void Register(engine::TypeRegistry& r) { r.add<ScpSlot>().field("Id", &ScpSlot::Id); }
};
