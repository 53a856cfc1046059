#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/host/SdkHost.h"
#include "tests/support/TestSupport.h"

namespace test {

/// A world with a settings store and the local SDKs on a temporary folder, a hand-moved wall
/// clock and the log captured. Components are added to inactive objects, configured, then
/// activated, as scene data would.
class ServicesWorld : public ::testing::Test {
protected:
    void SetUp() override { makeWorld(sdk::StandInConfig{}); }

    /// A new world (the old one and its objects are gone); the settings store and SDK file stay.
    void makeWorld(sdk::StandInConfig config) {
        world.reset();
        if (!store) store = engine::SettingsStore::openProfile(dir.path()).valueOr(nullptr);
        engine::WorldOptions wo;
        wo.resourceRoot = resourceDir();
        wo.settings = store.get();
        world = std::make_unique<engine::World>(wo);
        host = world->addSubsystem(std::make_unique<sdk::SdkHost>(std::move(config), dir.path()));
    }

    template <typename T>
    T* add(const std::string& name, std::function<void(T&)> configure = {}) {
        engine::GameObject* o = world->createObject(name, nullptr, false);
        T* c = o->addComponent<T>();
        if (configure) configure(*c);
        o->setActive(true);
        return c;
    }

    void run(double seconds, double dt = 1.0 / 60.0) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world->frame(dt);
    }

    sdk::Answers& answers() { return host->runtime().answers(); }

    /// The names of the analytics events stored so far, oldest first.
    std::vector<std::string> storedEvents(const std::string& onlyName = {}) {
        sdk::Database db;
        if (!db.open(sdk::databaseFile(dir.path()), "")) return {};
        auto rows = sdk::analytics::EventStore(db).list(
            onlyName.empty() ? std::nullopt : std::optional<std::string>(onlyName));
        std::vector<std::string> names;
        if (rows)
            for (const auto& e : rows.value()) names.push_back(e.name);
        return names;
    }
    std::vector<sdk::analytics::StoredEvent> storedRows() {
        sdk::Database db;
        if (!db.open(sdk::databaseFile(dir.path()), "")) return {};
        auto rows = sdk::analytics::EventStore(db).list();
        return rows ? rows.value() : std::vector<sdk::analytics::StoredEvent>{};
    }

    TempDir dir;
    engine::clock::Manual clock;
    engine::log::Capture log;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    sdk::SdkHost* host = nullptr;
};

}  // namespace test
