/*
 * Turns the resource config/services into one settings object for the whole process. Get fills the
 * cache on its first call and hands out a reference to it; Reload overwrites the cached value in
 * place, so references taken earlier show the new settings. Missing or mistyped fields stay empty
 * instead of stopping the caller.
 */
#include "services/ServiceConfig.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace {

std::optional<ServiceConfig>& cached() {
    static std::optional<ServiceConfig> c;
    return c;
}

ServiceConfig read(engine::Resources& resources) {
    ServiceConfig c;
    if (!resources.exists("config/services")) {
        engine::log::warn(
            "[ServiceConfig] the resource config/services is missing: no SDK key, no test devices");
        return c;
    }
    auto doc = resources.loadJson("config/services");
    if (!doc) {
        engine::log::error("[ServiceConfig] {}", doc.error());
        return c;
    }
    const auto& j = *doc.value();
    if (j.contains("sdkKey") && j["sdkKey"].is_string())
        c.sdkKey = j["sdkKey"].get<std::string>();
    else
        engine::log::error("[ServiceConfig] config/services: field 'sdkKey' must be a text");
    // Unlike sdkKey, a missing list logs nothing, and entries that are not text are dropped one by
    // one: ["a", 7, "b"] gives two ids.
    if (j.contains("testDeviceIds") && j["testDeviceIds"].is_array()) {
        for (const auto& id : j["testDeviceIds"])
            if (id.is_string()) c.testDeviceIds.push_back(id.get<std::string>());
    }
    return c;
}

}  // namespace

const ServiceConfig& ServiceConfig::Get() {
    auto& c = cached();
    if (!c) {
        engine::World* w = engine::World::current();
        if (w)
            c = read(w->resources());
        else
            return *(c = ServiceConfig{});
    }
    return *c;
}

void ServiceConfig::Reload(engine::Resources& resources) {
    cached() = read(resources);
}
