#include "game/saved/GameModels.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/saved/KeloSave.h"

std::shared_ptr<GameData> GameModels::GetData() {
    return KeloSave::KeloConfig ? KeloSave::KeloConfig->GameData : nullptr;
}

void GameModels::SetMoney(int money) {
    auto data = GetData();
    if (!data) {
        engine::log::error("[GameModels] - SetMoney({}): no record has been loaded", money);
        return;
    }
    // In 64 bits: a large reward on a large balance must not wrap round to a small one.
    const int64_t sum = int64_t{data->Money} + money;
    data->Money = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    KeloSave::SaveKeloConfig();
}

bool GameModels::IsEnoughMoney(int money) {
    auto data = GetData();
    return data && data->Money >= money;
}
