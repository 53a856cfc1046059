/*
 * Passes a sign-in request to the game services of the SDK host found at call time, forwarding
 * only the success flag.
 */
#include "services/GameServicesPlatform.h"

#include "sdk/host/SdkHost.h"

void GameServicesPlatform::Authenticate(std::function<void(bool)> done) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;  // no SDK: the sign-in never answers
    host->gameServices().authenticate([done = std::move(done)](bool ok, const std::string&) {
        if (done) done(ok);
    });
}
