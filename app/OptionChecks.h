#pragma once
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

/// A number that is finite and within [min, max] (NaN and infinities are refused).
CLI::Validator FiniteBetween(double min, double max);

/// A seed: a whole number from 0 to 2^64-1, written in decimal; nullopt for anything else.
std::optional<uint64_t> parseSeed(const std::string& text);

/// Adds a seed option that refuses what parseSeed refuses, with a message that gives the range.
CLI::Option* addSeedOption(CLI::App& app, const std::string& name, std::optional<uint64_t>& seed,
                           const std::string& description);
