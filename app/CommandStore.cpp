/*
 * Opens the settings store for a command and refuses early when the command means to write but the
 * store cannot save.
 */
#include "app/CommandStore.h"

#include <string>

engine::Result<std::unique_ptr<engine::SettingsStore>> openCommandStore(const std::filesystem::path& dataDir,
                                                                        bool writes,
                                                                        std::string_view unchanged) {
    auto store = engine::SettingsStore::openProfile(dataDir.empty() ? engine::SettingsStore::defaultDataDir()
                                                                    : dataDir);
    // A failed open is handed back with its own error; value() is read only after that test.
    if (!store || !writes || store.value()->saving()) return store;
    return engine::Result<std::unique_ptr<engine::SettingsStore>>::failure(
        store.value()->file().string() + " cannot be written (" + store.value()->notSavingReason() + "); " +
        std::string(unchanged));
}
