/*
 * Sets up the level from the catalogue entry of the current map, then lets other code halt,
 * provoke or reveal things in bulk. Start gathers the monsters first, since the later steps walk
 * that list; each walk tests its handles because dead monsters are destroyed. Energy items are
 * created switched off and wait in _energyList until StartShowEnergy.
 */
#include "game/manager/LevelManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/player/P_Controller.h"
#include "game/saved/MapModels.h"
#include "game/ui/UI_StartForm.h"

namespace {
constexpr double kPlacePlayerDelay = 0.1;
}

void LevelManager::Start() {
    // Gathered once: a monster created later is not in the list and gets neither the level's speed
    // nor the bulk commands.
    for (Enemy* e : world().findObjectsOfType<Enemy>()) _enemies.emplace_back(e);
    // Started before the early returns below, so the player is placed even when the catalogue has
    // no entry.
    startRoutine(InitRoutine());

    const auto& owner = GameContext::CurrentMapOwner;
    // A missing owner gives a null _c, and the return that follows keeps the search below from
    // reading through the null owner.
    _c = owner ? MapModels::GetConfig(owner->Id) : nullptr;
    if (!_c) return;
    const auto level = std::find_if(_c->MapPlays.begin(), _c->MapPlays.end(),
                                    [&](const ::MapPlay& p) { return p.PlayId == owner->PlayId; });
    if (level == _c->MapPlays.end()) return;
    MapPlay = *level;
    _hasMapPlay = true;

    for (const auto& e : _enemies)
        if (Enemy* enemy = e.get()) enemy->SetSpeed(MapPlay.SpeedXcp);

    if (_c->MapType == GameEnum::MapType::Hunter) {
        UI_StartForm::Instance().ShowHunter();
        return;
    }
    UI_StartForm::Instance().ShowChase();
    PlaceEnergy(MapPlay.NumberItem);
}

void LevelManager::PlaceEnergy(int count) {
    std::vector<engine::GameObject*> points;
    for (const auto& p : EnergyPointList)
        if (engine::GameObject* o = p.get()) points.push_back(o);
    // A uniformly random order of the points (Fisher-Yates on the world's seeded numbers).
    engine::Random& rnd = world().random();
    // Relies on the integer range excluding its upper bound: with 4 points the first draw is 0 to
    // 3, and drawing 3 leaves the last point where it is.
    for (size_t i = points.size(); i > 1; --i)
        std::swap(points[i - 1], points[static_cast<size_t>(rnd.range(0, static_cast<int>(i)))]);
    // Written back so that the front of the list matches the order in which the items are placed.
    for (size_t i = 0; i < points.size(); ++i) EnergyPointList[i] = points[i];

    if (count > static_cast<int>(points.size()))
        engine::log::error(
            "[LevelManager] {} energy items asked for but only {} energy points on '{}': {} placed", count,
            points.size(), gameObject().path(), points.size());
    // A negative count is raised to 0 before the cast, since -1 as size_t would be huge and fill
    // every point. Asking for 5 with 3 points places 3.
    const size_t placed = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
    if (placed == 0) return;
    auto data = world().resources().loadJson(EnergyPref.path);
    if (!data) {
        engine::log::error("[LevelManager] no energy item: {}", data.error());
        return;
    }
    for (size_t i = 0; i < placed; ++i) {
        // Placed and switched off in the data itself, so the copy wakes up where it stands when
        // it is first shown.
        nlohmann::json item = *data.value();
        // Each item edits its own copy of the template data, so no position carries over to the
        // next.
        const engine::Vec3 at = points[i]->transform().position();
        item["position"] = {at.x, at.y, at.z};
        item["rotation"] = {-90.0f, 0.0f, 0.0f};
        item["active"] = false;
        auto copy = world().instantiate(item, EnergyPref.path);
        if (!copy) {
            engine::log::error("[LevelManager] {}", copy.error());
            // Items created before the failure stay in _energyList and can still be shown.
            return;
        }
        _energyList.emplace_back(copy.value());
    }
}

engine::Routine LevelManager::InitRoutine() {
    co_await engine::WaitForSeconds(kPlacePlayerDelay);
    // Fetched only after the wait, so the player need not exist when the level starts.
    P_Controller& player = P_Controller::Instance();
    if (engine::GameObject* start = StartPosition.get()) player.SetPosition(start->transform());
    player.SetBeginRotation(Yaw);
}

void LevelManager::StartShowEnergy() {
    for (const auto& item : _energyList)
        if (engine::GameObject* o = item.get()) o->setActive(true);
}

void LevelManager::StopAllEnemiesByTime(float time) {
    for (const auto& e : _enemies)
        if (Enemy* enemy = e.get()) enemy->Stop(true);
    startRoutine(StopRoutine(time));
}

engine::Routine LevelManager::StopRoutine(float time) {
    co_await engine::WaitForSeconds(time);
    // A monster that died during the halt stays where it fell until it is removed.
    for (const auto& e : _enemies)
        if (Enemy* enemy = e.get(); enemy && !enemy->IsDeath()) enemy->Stop(false);
}

void LevelManager::EnemyChase() {
    // Sets only the flag: unlike TakeDamage it costs no Hp and does not start the clock or show
    // the energy display. A dead monster stays still, because its Update returns first.
    for (const auto& e : _enemies)
        if (Enemy* enemy = e.get()) enemy->SetDamage();
}

void LevelManager::Register(engine::TypeRegistry& r) {
    // Registers only what the scene supplies; the monsters, the items and the difficulty level are
    // worked out in Start.
    r.add<LevelManager>()
        .field("Yaw", &LevelManager::Yaw)
        .field("StartPosition", &LevelManager::StartPosition)
        .field("EnergyPref", &LevelManager::EnergyPref)
        .field("EnergyPointList", &LevelManager::EnergyPointList);
}
