#include "app/SaveCommand.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"

namespace {

std::string shortened(const std::string& what) {
    constexpr size_t kMax = 160;
    return what.size() <= kMax ? what : what.substr(0, kMax) + "...";
}

/// What is wrong with a record for it to be stored, or empty when nothing is.
std::string problemOf(const KeloConfig& r) {
    if (r.GameData && r.GameData->Money < 0)
        return "GameData.Money is " + std::to_string(r.GameData->Money) + "; it must be 0 or more";
    if (!r.MapData) return {};
    std::set<int> seen;
    for (size_t i = 0; i < r.MapData->Owners.size(); ++i) {
        const MapOwner& o = *r.MapData->Owners[i];
        const std::string path = "MapData.Owners[" + std::to_string(i) + "]";
        const MapConfig* map = MapModels::GetConfig(o.Id);
        if (!map) return path + ".Id " + std::to_string(o.Id) + " is not a map of the catalogue";
        if (!seen.insert(o.Id).second) return path + ".Id " + std::to_string(o.Id) + " is unlocked twice";
        const int last = map->MapPlays.empty() ? 0 : map->MapPlays.back().PlayId;
        if (o.PlayId < 0 || o.PlayId > last)
            return path + ".PlayId " + std::to_string(o.PlayId) + " is not a level from 0 to " +
                   std::to_string(last);
    }
    return {};
}

/// Reads and checks a record file; on any fault says why on stderr and gives null.
std::shared_ptr<KeloConfig> readRecordFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::cerr << "nightrun: cannot read " << file << "\n";
        return nullptr;
    }
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "nightrun: " << file << " is not JSON: " << shortened(e.what()) << "\n";
        return nullptr;
    }
    auto record = std::make_shared<KeloConfig>();
    try {
        *record = json.get<KeloConfig>();
    } catch (const std::exception& e) {
        std::cerr << "nightrun: " << file << " is not a saved record: " << e.what() << "\n";
        return nullptr;
    }
    if (const std::string problem = problemOf(*record); !problem.empty()) {
        std::cerr << "nightrun: " << file << " is not a valid saved record: " << problem << "\n";
        return nullptr;
    }
    return record;
}

struct SaveArgs {
    std::string file;
};

}  // namespace

void addSaveCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode) {
    auto args = std::make_shared<SaveArgs>();
    CLI::App* save = app.add_subcommand("save", "Show, export or import the saved record");
    save->require_subcommand(1);

    // The record operations use the settings store of the current world.
    // A command that changes the record fails when the store cannot keep the change.
    auto withWorld = [&dataDir, &exitCode](auto body, bool writes = false) {
        return [&dataDir, &exitCode, body, writes] {
            const auto dir = dataDir.empty() ? engine::SettingsStore::defaultDataDir() : dataDir;
            std::string error;
            auto store = engine::SettingsStore::openProfile(dir, "player", &error);
            if (!store) {
                std::cerr << "nightrun: " << error << "\n";
                exitCode = 1;
                return;
            }
            if (writes && !store->saving()) {
                std::cerr << "nightrun: " << store->file().string() << " cannot be written ("
                          << store->notSavingReason() << "); nothing was stored\n";
                exitCode = 1;
                return;
            }
            engine::WorldOptions wo;
            wo.settings = store.get();
            engine::World world(wo);
            exitCode = body();
        };
    };

    save->add_subcommand("show", "Print the record as the game loads it, on one line")
        ->callback(withWorld([] {
            KeloSave::LoadKeloConfig();
            std::cout << JsonUtils::ExportDataString(*KeloSave::KeloConfig) << "\n";
            return 0;
        }));

    CLI::App* exp = save->add_subcommand("export", "Write the record to FILE");
    exp->add_option("FILE", args->file)->required();
    exp->callback(withWorld([args] {
        KeloSave::LoadKeloConfig();
        if (KeloSave::UnreadableText()) {
            std::cerr << "nightrun: the stored record cannot be read (see above); nothing exported\n";
            return 1;
        }
        std::ofstream out(args->file, std::ios::binary | std::ios::trunc);
        out << JsonUtils::ExportDataString(*KeloSave::KeloConfig) << "\n";
        out.close();
        if (!out) {
            std::cerr << "nightrun: cannot write " << args->file << "\n";
            return 1;
        }
        return 0;
    }));

    CLI::App* imp = save->add_subcommand("import", "Check the record in FILE, then store it");
    imp->add_option("FILE", args->file)->required();
    imp->callback(withWorld(
        [args] {
            auto record = readRecordFile(args->file);
            if (!record) return 1;
            // Loading first lets an unreadable stored record be kept aside before it is replaced.
            KeloSave::LoadKeloConfig();
            KeloSave::KeloConfig = record;
            return KeloSave::SaveKeloConfig() ? 0 : 1;
        },
        true));
}
