#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

/// Starts the attribution SDK and its ad-revenue add-on when it starts.
class AppflyerManager : public engine::Component {
public:
    NR_COMPONENT(AppflyerManager);

    /// The attribution SDK's developer key (scene data; never logged in full).
    std::string Key;
    /// The store app id on the other mobile platform; not read here.
    std::string IOSAppID;

    void start() override;

    static void Register(engine::TypeRegistry& r);
};
