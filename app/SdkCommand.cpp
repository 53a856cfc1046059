/*
 * Ties the local ad and analytics SDKs to the command line and to the world. Parsing stores the
 * option values in SdkOptions, and installSdk reads them later, layers the settings from weakest
 * to strongest and hands the result to the world as a subsystem. The events commands take another
 * route: they open the SDK database straight from the data folder, without a world, and report
 * through the caller's exit code. Both routes resolve the data folder in the same way, so they
 * look in the same place.
 */
#include "app/SdkCommand.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/OptionChecks.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "sdk/analytics/EventStore.h"
#include "sdk/core/Database.h"
#include "sdk/host/SdkHost.h"

namespace {

// An empty path stands for "not given". It is resolved at the time of use because the option's
// value is known only after parsing.
std::filesystem::path resolveDataDir(const std::filesystem::path& dataDir) {
    return dataDir.empty() ? engine::SettingsStore::defaultDataDir() : dataDir;
}

}  // namespace

void addSdkOptions(CLI::App& app, SdkOptions& o) {
    app.add_option("--ads", o.ads, "How the local ad and service SDKs answer")
        ->check(CLI::IsMember({"fill", "nofill", "fail", "slow", "random"}));
    addSeedOption(app, "--ads-seed", o.adsSeed, "Seed of the SDKs' answers (default: the game's seed)");
    app.add_option("--ads-config", o.adsConfig, "A JSON file of finer SDK answers")->check(CLI::ExistingFile);
}

// The callbacks keep references to dataDir and exitCode and use them while the command line is
// parsed, so both must outlive the parse.
void addEventsCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode) {
    // The --name option writes into this string after this function has returned; the list
    // callback's copy of the pointer keeps it alive until then.
    auto name = std::make_shared<std::string>();
    CLI::App* events = app.add_subcommand("events", "Read or clear the analytics events table");
    events->require_subcommand(1);

    // Turns a body into a callback that opens the store first and makes the body's return value
    // the exit code. The body gets null when there is no database file, so it must handle that.
    auto withStore = [&dataDir, &exitCode](auto body) {
        return [&dataDir, &exitCode, body] {
            const auto file = sdk::databaseFile(resolveDataDir(dataDir));
            std::error_code ec;
            // A missing file is not an error: list prints nothing, clear reports 0 events, and
            // both exit with 0. With the error code overload a failed lookup does not throw and
            // counts as missing.
            if (!std::filesystem::exists(file, ec)) {
                exitCode = body(nullptr);
                return;
            }
            sdk::Database db;
            if (auto s = db.open(file, ""); !s) {
                std::cerr << "nightrun: " << s.error() << "\n";
                exitCode = 1;
                return;
            }
            sdk::analytics::EventStore store(db);
            exitCode = body(&store);
        };
    };

    CLI::App* list = events->add_subcommand("list", "Every stored event, oldest first");
    list->add_option("--name", *name, "Only the events of this name");
    list->callback(withStore([name](sdk::analytics::EventStore* store) {
        if (!store) return 0;
        // An empty name becomes nullopt, so that it means "no filter" and not "events whose name
        // is empty".
        auto rows = store->list(name->empty() ? std::nullopt : std::optional<std::string>(*name));
        if (!rows) {
            std::cerr << "nightrun: " << rows.error() << "\n";
            return 1;
        }
        for (const auto& e : rows.value())
            std::cout << fmt::format("{}  {}  {}  {}\n", e.id, e.time, e.name, e.params);
        return 0;
    }));

    events->add_subcommand("clear", "Remove every stored event")
        ->callback(withStore([](sdk::analytics::EventStore* store) {
            if (!store) {
                std::cout << "removed 0 events\n";
                return 0;
            }
            auto removed = store->clear();
            if (!removed) {
                std::cerr << "nightrun: " << removed.error() << "\n";
                return 1;
            }
            std::cout << "removed " << removed.value() << " events\n";
            return 0;
        }));
}

// For example, with a game seed of 7 and --ads-seed 9 the SDKs get seed 9, whatever the two files
// say. On a false return nothing has been added to the world.
bool installSdk(engine::World& world, const SdkOptions& o, uint64_t gameSeed,
                const std::filesystem::path& dataDir) {
    sdk::StandInConfig config;
    config.seed = gameSeed;
    if (world.resources().exists("config/standin")) {
        auto doc = world.resources().loadJson("config/standin");
        if (!doc) {
            std::cerr << "nightrun: " << doc.error() << "\n";
            return false;
        }
        // The settings gathered so far go in as the last argument, here and for the --ads-config
        // file below, so the order of these two blocks decides which file has the last word.
        auto read = sdk::StandInConfig::fromJson(*doc.value(), "config/standin", config);
        if (!read) {
            std::cerr << "nightrun: " << read.error() << "\n";
            return false;
        }
        config = read.value();
    }
    if (!o.adsConfig.empty()) {
        auto doc = engine::readJsonFile(o.adsConfig);
        if (!doc) {
            std::cerr << "nightrun: " << doc.error() << "\n";
            return false;
        }
        auto read = sdk::StandInConfig::fromJson(doc.value(), o.adsConfig.string(), config);
        if (!read) {
            std::cerr << "nightrun: " << read.error() << "\n";
            return false;
        }
        config = read.value();
    }
    // The unchecked dereference relies on the IsMember check in addSdkOptions: a word added to
    // that list must also be known to parseMode.
    if (o.ads) config.mode = *sdk::parseMode(*o.ads);
    if (o.adsSeed) config.seed = *o.adsSeed;
    engine::log::info("[sdk] the local SDKs answer '{}' (seed {})", sdk::modeName(config.mode), config.seed);
    // The settings are moved away here, so the log line above has to come first.
    world.addSubsystem(std::make_unique<sdk::SdkHost>(std::move(config), resolveDataDir(dataDir)));
    return true;
}
