#pragma once
#include <string>
#include <vector>

namespace engine {
class Resources;
}

/// The services' build settings, from the resource "config/services": the mediation SDK key and
/// the test devices of the consent step. Read once per process; empty when the resource is
/// missing or wrong (with one log line).
struct ServiceConfig {
    std::string sdkKey;
    std::vector<std::string> testDeviceIds;

    static const ServiceConfig& Get();
    /// Reads the resource again (tests, or a changed resource root).
    static void Reload(engine::Resources& resources);
};
