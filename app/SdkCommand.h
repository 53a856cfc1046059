#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

/// How the local SDKs answer, from the command line.
struct SdkOptions {
    std::optional<std::string> ads;  ///< fill, nofill, fail, slow or random
    std::optional<uint64_t> adsSeed;
    std::filesystem::path adsConfig;  ///< a JSON file of finer answers
};

/// --ads MODE, --ads-seed N, --ads-config FILE.
void addSdkOptions(CLI::App& app, SdkOptions& options);
/// `nightrun events list [--name N]` and `nightrun events clear` on the analytics table.
void addEventsCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode);
/// Plugs the SDKs into the world: the stand-in settings of the resource "config/standin", then
/// the --ads-config file, then --ads and the seed (--ads-seed, else the game's seed). False, with
/// a message on stderr, when a setting is wrong.
bool installSdk(engine::World& world, const SdkOptions& options, uint64_t gameSeed,
                const std::filesystem::path& dataDir);
