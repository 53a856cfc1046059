#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The menu's line that progress is not being saved: its object stays up only while the settings
/// store cannot write to its file (a full disk, a read-only folder, an I/O error).
class UI_SaveNotice : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_SaveNotice);

    void Awake() override;

    /// True when the store of the current world keeps nothing past this run.
    static bool IsNotSaving();

    static void Register(engine::TypeRegistry& r);
};
