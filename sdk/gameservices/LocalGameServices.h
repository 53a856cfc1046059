#pragma once
#include "sdk/core/Runtime.h"
#include "sdk/core/Signal.h"
#include "sdk/gameservices/GameServices.h"

namespace sdk::gameservices {

/// Answers sign-in locally: the local player is signed in after a short wait unless the answers
/// say it fails.
class LocalGameServices : public GameServices {
public:
    explicit LocalGameServices(Runtime& runtime) : runtime_(runtime) {}

    void authenticate(std::function<void(bool, const std::string&)> completion) override;
    bool isAuthenticated() const override { return authenticated_; }

private:
    Runtime& runtime_;
    bool authenticated_ = false;
    Lifetime lifetime_;
};

}  // namespace sdk::gameservices
