/*
 * Turns engine callbacks into "label.Hook" strings, so that a test can read their order from one
 * list. Nothing here empties that list, so a test that compares it whole clears it first.
 * Registering the type lets scene data create the component and fill its fields by name.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace test {

inline std::vector<std::string>& journal() {
    // A static in an inline function is one object for the whole program, so the test files that
    // include this header share its entries.
    static std::vector<std::string> j;
    return j;
}

class Probe : public engine::Component {
public:
    NR_COMPONENT(Probe);
    explicit Probe(std::string l = "p") : label(std::move(l)) {}
    std::string label;
    int updates = 0;
    engine::Ref<engine::GameObject> target;
    std::vector<int> numbers;

    void note(const char* hook) { journal().push_back(label + "." + hook); }
    void awake() override { note("Awake"); }
    void onEnable() override { note("OnEnable"); }
    void start() override { note("Start"); }
    void update() override {
        ++updates;
        note("Update");
    }
    void lateUpdate() override { note("LateUpdate"); }
    void onDisable() override { note("OnDisable"); }
    void onDestroy() override { note("OnDestroy"); }
    void onLoaded() override { note("Loaded"); }
    void Ping() { note("Ping"); }

    // The update counter is left out, so scene data cannot name it.
    static void Register(engine::TypeRegistry& r) {
        r.add<Probe>()
            .field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("numbers", &Probe::numbers)
            .handler("Ping", &Probe::Ping);
    }
};

/// Only the hooks that the lifecycle tests look at (no per-frame noise).
inline std::vector<std::string> lifecycleOnly() {
    std::vector<std::string> out;
    // "p.LateUpdate" does not contain ".Update", as no dot stands before its "Update", so both
    // names are tested.
    for (const auto& e : journal())
        if (e.find(".Update") == std::string::npos && e.find(".LateUpdate") == std::string::npos)
            out.push_back(e);
    return out;
}

}  // namespace test
