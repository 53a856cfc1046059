#pragma once
#include "kit/manager/SocialPlatform.h"

/// The kit's social interface on the game services SDK of the current world.
class GameServicesPlatform : public Brasko::SocialPlatform {
public:
    void Authenticate(std::function<void(bool success)> done) override;
};
