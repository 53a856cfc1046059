#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "tests/support/TestSupport.h"

using engine::SettingsStore;

namespace {

TEST(SettingsStore, IntegersAndTextsByKey) {
    test::TempDir dir;
    auto s = SettingsStore::open(dir.path() / "p.db");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt("music", 7), 7);
    EXPECT_TRUE(s->setInt("music", 1));
    EXPECT_TRUE(s->setString("keloConfig", R"({"Money":3})"));
    EXPECT_EQ(s->getInt("music"), 1);
    EXPECT_EQ(s->getString("keloConfig"), R"({"Money":3})");
    EXPECT_EQ(s->getInt("keloConfig", -1), -1) << "a text is not an integer";
    EXPECT_TRUE(s->setString("music", "loud"));
    EXPECT_EQ(s->getInt("music", 5), 5);
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"keloConfig", "music"}));
    EXPECT_TRUE(s->deleteKey("music"));
    EXPECT_FALSE(s->hasKey("music"));
    EXPECT_TRUE(s->deleteAll());
    EXPECT_TRUE(s->keys().empty());
}

TEST(SettingsStore, AWriteIsVisibleToAnotherProcessAtOnce) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    auto mine = SettingsStore::open(file);
    ASSERT_TRUE(mine);
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        auto theirs = SettingsStore::open(file);
        const bool ok = theirs && theirs->setInt("a", 3);
        char c = ok ? 'w' : 'x';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);  // the parent has read; now it is killed without closing
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'w');
    EXPECT_EQ(mine->getInt("a"), 3);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto reopened = SettingsStore::open(file);
    EXPECT_EQ(reopened->getInt("a"), 3) << "a committed write survives the writer being killed";
}

TEST(SettingsStore, ADamagedFileIsKeptAsideAndAFreshStoreMade) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    dir.write("p.db", "this is not a database, but it is someone's data");
    engine::log::Capture logs;
    auto s = SettingsStore::open(file);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->keys().empty());
    EXPECT_TRUE(s->setInt("x", 1));
    EXPECT_EQ(logs.count("damaged"), 1u);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("p.db.corrupt-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, but it is someone's data");
        }
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
