/*
 * Adds the prefs command, whose subcommands list, read, change and delete entries of the settings
 * store. Parsing fills one shared argument record; the chosen subcommand's callback then opens the
 * store, runs its body and leaves the result in exitCode. Errors go to standard error, so standard
 * output carries values only.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <iostream>
#include <memory>

#include "app/CommandStore.h"
#include "engine/core/SettingsStore.h"

namespace {

struct PrefsArgs {
    std::string key;
    std::string value;
    bool asText = false;
};

void print(const engine::SettingsStore::Value& v) {
    if (std::holds_alternative<long long>(v))
        std::cout << std::get<long long>(v) << "\n";
    else
        std::cout << std::get<std::string>(v) << "\n";
}

}  // namespace

void addPrefsCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode) {
    // The callbacks run after this function has returned, so they share ownership of the
    // arguments. dataDir and exitCode are held by reference and must outlive the parse.
    auto args = std::make_shared<PrefsArgs>();
    CLI::App* prefs = app.add_subcommand("prefs", "Read or change the settings store");
    prefs->require_subcommand(1);

    // A command that changes the store fails when the store cannot keep the change.
    auto withStore = [&dataDir, &exitCode](auto body, bool writes = false) {
        // Wraps a body in a callback that opens the store first; a failed open sets exit code 1
        // and the body never runs.
        return [&dataDir, &exitCode, body, writes] {
            auto store = openCommandStore(dataDir, writes, "nothing was changed");
            if (!store) {
                std::cerr << "nightrun: " << store.error() << "\n";
                exitCode = 1;
                return;
            }
            exitCode = body(*store.value());
        };
    };

    prefs->add_subcommand("list", "Every key with its value")
        ->callback(withStore([](engine::SettingsStore& s) {
            for (const auto& k : s.keys()) {
                std::cout << k << " = ";
                // The dereference relies on the key having just been listed by this same store.
                print(*s.get(k));
            }
            return 0;
        }));

    CLI::App* get = prefs->add_subcommand("get", "The value under KEY");
    get->add_option("KEY", args->key)->required();
    get->callback(withStore([args](engine::SettingsStore& s) {
        auto v = s.get(args->key);
        if (!v) {
            std::cerr << "nightrun: no key '" << args->key << "'\n";
            return 1;
        }
        print(*v);
        return 0;
    }));

    CLI::App* set =
        prefs->add_subcommand("set", "Store VALUE under KEY (a whole number is stored as a number)");
    set->add_option("KEY", args->key)->required();
    set->add_option("VALUE", args->value)->required();
    set->add_flag("--text", args->asText, "Store the value as text even if it is a number");
    set->callback(withStore(
        [args](engine::SettingsStore& s) {
            long long n = 0;
            const char* b = args->value.data();
            const char* e = b + args->value.size();
            const auto [p, ec] = std::from_chars(b, e, n);
            // The whole text must be a number that fits: "12" is stored as a number, while "12a",
            // "+5" and 99999999999999999999 are stored as text. With --text, "12" is stored as
            // text too.
            const bool isNumber = !args->asText && !args->value.empty() && ec == std::errc() && p == e;
            const bool ok = isNumber ? s.setInt(args->key, n) : s.setString(args->key, args->value);
            return ok ? 0 : 1;
        },
        true));

    CLI::App* del = prefs->add_subcommand("delete", "Remove KEY");
    del->add_option("KEY", args->key)->required();
    del->callback(
        withStore([args](engine::SettingsStore& s) { return s.deleteKey(args->key) ? 0 : 1; }, true));

    prefs->add_subcommand("clear", "Remove every key")
        ->callback(withStore([](engine::SettingsStore& s) { return s.deleteAll() ? 0 : 1; }, true));
}
