#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

namespace Brasko {

/// The front for the platform's game services. Switched off in this game: every public
/// operation accepts its arguments and does nothing; only the sign-in step works.
class GPSManager : public SingletonGame<GPSManager> {
public:
    NR_COMPONENT_IN(Brasko, GPSManager);

    bool IsActive = false;
    bool IsAuthenticate = false;
    std::vector<std::string> LeaderBoards;

    void AuthenticateAndShowLeaderBoard() {}
    void ShowLeaderBoard(const std::string& /*leaderBoard*/) {}
    void ShowAllLeaderBoard() {}
    void UnLockAchievement(const std::string& /*achievement*/, std::function<void()> /*callBackSuccess*/) {}
    void ShowAchievementUI() {}
    void PutScore(int64_t /*score*/, const std::string& /*leaderBoard*/) {}
    void PutLevel() {}

    /// Asks the platform to sign the local player in; `callback` runs only when that succeeds.
    void Authenticate(std::function<void()> callback);

    static void Register(engine::TypeRegistry& r);
};

}  // namespace Brasko
