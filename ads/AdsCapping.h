#pragma once
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// The pause after every paced interstitial, through one process-wide flag.
class AdsCapping : public Brasko::SingletonGame<AdsCapping> {
public:
    NR_COMPONENT(AdsCapping);

    /// Seconds of game time a pause lasts.
    int Time = 0;
    bool IsIgnore = false;
    bool IsRemote = false;
    bool IsCappingWhenStart = false;
    /// True while paced interstitials are allowed; false until an AdsCapping has started.
    static inline bool IsCanShowInter = false;

    void Start() override;
    /// Starts a pause (unless ignored); a pause already running goes on.
    void Capping();
    /// Ends every pause of this component and allows interstitials again.
    void ResetCapping();

    static void Register(engine::TypeRegistry& r);
};
