/*
 * Checks how KeloExecute splits a names text into a list and how its instances share one static
 * flag: the first component created loads the names, and one created later, in another scene, has
 * no list and hands out nothing. The second test sets IsInit to false before and after its work,
 * since the flag outlives each world in the process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "kit/misc/KeloExecute.h"
#include "tests/support/TestSupport.h"

namespace {

using KeloGame::KeloExecute;

TEST(KeloExecute, SplitsTheNamesResourceAtLineFeedsKeepingEmptyPieces) {
    using V = std::vector<std::string>;
    // A carriage return is dropped wherever it stands, so "A\rnna" stays one piece, while a line
    // feed at the end adds an empty last piece.
    const std::pair<std::string, V> cases[] = {
        {"Anna\r\nBen\r\nCid", {"Anna", "Ben", "Cid"}},
        {"Anna\r\nBen\r\nCid\r\n", {"Anna", "Ben", "Cid", ""}},
        {"Anna\n\nBen", {"Anna", "", "Ben"}},
        {"", {""}},
        {"A\rnna", {"Anna"}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(KeloExecute::TextResourceToList(text), names);
}

TEST(KeloExecute, TheFirstOneLoadsTheNamesOnceAndKeepsItselfAcrossScenes) {
    KeloExecute::IsInit = false;
    test::TempDir res;
    res.write("names.txt", "Anna\r\nBen\r\nCid");
    res.write("scenes/A.json", R"({"objects": []})");
    res.write("scenes/B.json", R"({"objects": []})");
    engine::WorldOptions wo;
    wo.resourceRoot = res.path();
    engine::World w(wo);
    ASSERT_TRUE(w.loadSceneNow("A"));
    auto* first = w.createObject("first")->addComponent<KeloExecute>();
    ASSERT_TRUE(first->NameList.has_value());
    EXPECT_TRUE(KeloExecute::IsInit);

    const std::vector<std::string> all = {"Anna", "Ben", "Cid"};
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 50; ++i) {
        auto two = first->GetRivalNames(2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        // Asking for 5 of 3 names gives all 3; sorted, they must equal the full list, which rules
        // out repeats.
        auto three = first->GetRivalNames(5);
        orders.insert(three);
        std::sort(three.begin(), three.end());
        EXPECT_EQ(three, all);
    }
    EXPECT_GT(orders.size(), 1u);  // reshuffled on each call
    EXPECT_TRUE(first->GetRivalNames(0).empty());
    EXPECT_TRUE(first->GetRivalNames(-1).empty());

    w.loadScene("B");
    w.frame(1.0 / 60.0);
    const engine::Ref<KeloExecute> kept(first);
    ASSERT_TRUE(kept);
    auto* second = w.createObject("second")->addComponent<KeloExecute>();
    EXPECT_FALSE(second->NameList.has_value());
    EXPECT_TRUE(second->GetRivalNames(3).empty());
    KeloExecute::IsInit = false;
}

}  // namespace
