/*
 * Adds the save command, which shows, exports or imports the player's saved record. Each
 * subcommand opens the settings store, builds a bare world on it and then works through KeloSave,
 * which holds the current record. An import passes its file through a chain of checks before the
 * stored record is touched, so a bad file changes nothing.
 */
#include "app/SaveCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/CommandStore.h"
#include "engine/core/JsonText.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/KeloRecordCheck.h"
#include "game/saved/KeloSave.h"
#include "kit/utils/JsonUtils.h"

namespace {

/// Reads and checks a record file; on any fault says why on stderr and gives null.
std::shared_ptr<KeloConfig> readRecordFile(const std::string& file) {
    // Only a regular file: a FIFO would block the command, a folder reads as nothing.
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing out of the command.
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        std::cerr << "nightrun: cannot read " << file << ": no such file\n";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        std::cerr << "nightrun: cannot read " << file << ": not a regular file\n";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail state on text, not on in, so it passes the read test below and
    // is left to the JSON parser.
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::cerr << "nightrun: cannot read " << file << "\n";
        return nullptr;
    }
    auto json = engine::parseOrderedJson(text.str(), file);
    if (!json) {
        std::cerr << "nightrun: " << json.error() << "\n";
        return nullptr;
    }
    // A record that names none of its members would replace the progress with nothing.
    static const char* const kMembers[] = {"GameData", "MapData", "IsRemoveAds", "IsFirst"};
    // One known member is enough: {"IsFirst": true} goes on to the next checks, {"Other": 1} is
    // refused. Anything but an object skips this test and is left to the conversion below.
    if (json.value().is_object() && std::none_of(std::begin(kMembers), std::end(kMembers),
                                                 [&](const char* m) { return json.value().contains(m); })) {
        std::cerr << "nightrun: " << file
                  << " is not a saved record: it holds none of GameData, MapData, IsRemoveAds, IsFirst\n";
        return nullptr;
    }
    auto record = std::make_shared<KeloConfig>();
    // The conversion throws when a member has the wrong type; catching it here turns that into a
    // message and a null result.
    try {
        *record = json.value().get<KeloConfig>();
    } catch (const std::exception& e) {
        std::cerr << "nightrun: " << file << " is not a saved record: " << e.what() << "\n";
        return nullptr;
    }
    // The record has the right shape by now; this checks its contents. Only the first problem is
    // printed.
    if (const auto problems = KeloRecordCheck::Problems(*record); !problems.empty()) {
        std::cerr << "nightrun: " << file << " is not a valid saved record: " << problems.front() << "\n";
        return nullptr;
    }
    return record;
}

struct SaveArgs {
    std::string file;
};

}  // namespace

void addSaveCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode) {
    // Shared with the callbacks, which run during the parse, after this function has returned.
    auto args = std::make_shared<SaveArgs>();
    CLI::App* save = app.add_subcommand("save", "Show, export or import the saved record");
    save->require_subcommand(1);

    // The record operations use the settings store of the current world.
    // A command that changes the record fails when the store cannot keep the change.
    auto withWorld = [&dataDir, &exitCode](auto body, bool writes = false) {
        return [&dataDir, &exitCode, body, writes] {
            auto store = openCommandStore(dataDir, writes, "nothing was stored");
            if (!store) {
                std::cerr << "nightrun: " << store.error() << "\n";
                exitCode = 1;
                return;
            }
            engine::WorldOptions wo;
            wo.settings = store.value().get();
            // The world uses the store through a raw pointer, so it is declared after the store
            // and destroyed before it. It must exist before the body runs, because the KeloSave
            // calls take no store of their own.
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
        // Tested before the output is opened, since opening truncates: an export that fails here
        // leaves an earlier file at that path intact.
        if (KeloSave::Unreadable()) {
            std::cerr << "nightrun: the stored record cannot be read (see above); nothing exported\n";
            return 1;
        }
        std::ofstream out(args->file, std::ios::binary | std::ios::trunc);
        out << JsonUtils::ExportDataString(*KeloSave::KeloConfig) << "\n";
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the test below.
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
            // A null record has already been explained on standard error, so only the exit code is
            // left to set.
            auto record = readRecordFile(args->file);
            if (!record) return 1;
            // Loading first lets an unreadable stored record be kept aside before it is replaced.
            KeloSave::LoadKeloConfig();
            KeloSave::KeloConfig = record;
            return KeloSave::SaveKeloConfig() ? 0 : 1;
        },
        true));
}
