#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/SettingsStore.h"

/// The player's settings store for a command that reads or changes it, under `dataDir` (the
/// default folder when it is empty). Fails when the store cannot be opened, and, for a command
/// that `writes`, when the store cannot keep a change; `unchanged` ends that message ("nothing was
/// changed").
engine::Result<std::unique_ptr<engine::SettingsStore>> openCommandStore(const std::filesystem::path& dataDir,
                                                                        bool writes,
                                                                        std::string_view unchanged);
