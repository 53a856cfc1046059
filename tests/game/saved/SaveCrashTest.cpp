/*
 * Kills a process while it is saving, round after round, and checks that the store it leaves holds
 * one whole record. Each round forks a child that opens the profile and saves in a loop, waits on
 * a pipe for its ready byte, kills it after a random delay and reads the record back in the
 * parent. The same file serves the whole test, so a later child launches on what the last kill
 * left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/GameModels.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"
#include "tests/support/TestSupport.h"

namespace {

/// The child: launches on the profile and saves as fast as it can until it is killed. The record
/// changes length as it goes (maps unlocked, levels won), so a torn write could not pass as whole.
[[noreturn]] void saveForever(const std::filesystem::path& file, int readyFd) {
    auto store = engine::SettingsStore::open(file).valueOr(nullptr);
    // _exit skips destructors and exit handlers, so the forked copy never returns into the
    // parent's test run. The codes 3 (no store) and 4 (no ready byte sent) reach the parent's
    // failure message.
    if (!store) _exit(3);
    engine::WorldOptions wo;
    wo.settings = store.get();
    engine::World world(wo);
    KeloSave::Init();
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    // Far longer than the 30 ms the parent waits at most, so a child nobody kills still ends, and
    // then fails the WIFSIGNALED check.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        GameModels::SetMoney(1);
        const auto& maps = MapModels::DataList();
        const int id = maps[static_cast<size_t>(i) % maps.size()].Id;
        if (i % 3 == 0) MapModels::Unlock(id);
        if (i % 3 == 1) MapModels::PassPlay(id);
    }
    _exit(0);
}

TEST(SaveCrash, AProcessKilledWhileSavingLeavesAWholeRecord) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    std::mt19937 random(20261223);
    int lastMoney = 0;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            saveForever(file, ready[1]);
        }
        // With the parent's copy of the write end still open, read would block for good on a child
        // that died early; closed, it returns 0.
        close(ready[1]);
        char c = 0;
        const bool started = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        if (started) usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 30'000)(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "round " << round << ": the child did not start (exit " << WEXITSTATUS(status)
                             << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended before it was killed";

        auto store = engine::SettingsStore::open(file).valueOr(nullptr);
        ASSERT_TRUE(store);
        const std::string text = store->getString(KeloSave::Key);
        KeloConfig record;
        ASSERT_NO_THROW(record = JsonUtils::ParserDataFromJsonString<KeloConfig>(text)) << text;
        ASSERT_TRUE(record.GameData && record.MapData) << text;
        EXPECT_TRUE(record.IsFirst);
        // Equal passes too: the kill may land before the new child has saved anything.
        EXPECT_GE(record.GameData->Money, lastMoney) << "round " << round << ": progress was lost";
        EXPECT_EQ(JsonUtils::ExportDataString(record), text) << "the stored text is exactly a saved record";
        EXPECT_FALSE(store->hasKey(KeloSave::CorruptKey));
        lastMoney = record.GameData->Money;
    }
    // Without this, 25 rounds in which no save got through would pass.
    EXPECT_GT(lastMoney, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << "the store was found damaged";
}

}  // namespace
