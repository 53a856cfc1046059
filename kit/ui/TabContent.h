#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// A page of a tab bar. It refreshes itself each time it is shown.
class TabContent : public Brasko::MonoBase {
public:
    NR_COMPONENT(TabContent);

    void OnEnable() override { ShowContent(); }
    /// Fills the page with what it shows now.
    virtual void ShowContent() = 0;

    static void Register(engine::TypeRegistry& r);
};
