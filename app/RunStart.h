#pragma once
#include <optional>
#include <string>

/// `--map ID --play LEVEL`: which run to start directly.
struct DirectRun {
    std::optional<int> map;
    std::optional<int> play;
    bool wipeProfile = false;
};

/// Prepares a direct start of the game scene through the normal path: the saved record is
/// loaded (with its first-run set-up), the chosen map and level become the current run and the
/// weapon is the gun. Returns an error text when the map or level does not exist.
std::optional<std::string> prepareDirectRun(const DirectRun& run);
