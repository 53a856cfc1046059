#include "app/RunStart.h"

#include <fmt/format.h>

#include "game/context/GameContext.h"
#include "game/manager/GameManager.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"

std::optional<std::string> prepareDirectRun(const DirectRun& run) {
    GameManager::AllowWipeProfile = run.wipeProfile;
    if (!run.map && !run.play) return std::nullopt;
    if (!run.map || !run.play) return "--map and --play go together";
    const MapConfig* config = MapModels::GetConfig(*run.map);
    if (!config) return fmt::format("there is no map {}", *run.map);
    if (*run.play < 0 || *run.play >= static_cast<int>(config->MapPlays.size()))
        return fmt::format("map {} has difficulty levels 0 to {}", *run.map, config->MapPlays.size() - 1);

    KeloSave::Init();
    // The saved entry when it is at that level, so a win advances it as in a normal run; else
    // a run of its own that leaves the saved progress to the normal win rules.
    auto owner = MapModels::GetOwner(*run.map);
    if (!owner || owner->PlayId != *run.play)
        owner = std::make_shared<MapOwner>(MapOwner{*run.map, *run.play});
    GameContext::CurrentMapOwner = owner;
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
    return std::nullopt;
}
