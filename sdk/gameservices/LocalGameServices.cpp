/*
 * Answers sign-in from the runtime's prepared answers after their latency, and keeps the result
 * for isAuthenticated.
 */
#include "sdk/gameservices/LocalGameServices.h"

namespace sdk::gameservices {

void LocalGameServices::authenticate(std::function<void(bool, const std::string&)> completion) {
    const Answer a = runtime_.answers().next(Request::SignIn);
    if (a.outcome == Outcome::Never) return;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this, ok = a.outcome == Outcome::Ok, completion] {
        // Success sticks: a later attempt that fails does not sign the player out.
        authenticated_ = authenticated_ || ok;
        if (completion)
            completion(ok, ok ? "Signed in as the local player" : "Sign-in failed: no connection");
    }));
}

}  // namespace sdk::gameservices
