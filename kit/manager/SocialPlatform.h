#pragma once
#include <functional>

namespace Brasko {

/// The platform's social interface as the kit sees it: signing the local player in. The services
/// layer provides the one in use; without one, sign-in never succeeds.
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    /// `done` runs on the main thread with whether the player is signed in.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;

    static SocialPlatform* Active() { return active_; }
    static void SetActive(SocialPlatform* platform) { active_ = platform; }

private:
    static inline SocialPlatform* active_ = nullptr;
};

}  // namespace Brasko
