#pragma once
#include <functional>
#include <string>

namespace sdk::gameservices {

/// The game services SDK, reduced to what the game uses: signing the local player in.
class GameServices {
public:
    virtual ~GameServices() = default;

    /// `completion` runs on the main thread with whether sign-in succeeded and a message.
    virtual void authenticate(std::function<void(bool success, const std::string& message)> completion) = 0;
    virtual bool isAuthenticated() const = 0;
};

}  // namespace sdk::gameservices
