/*
 * Builds a tab bar with three pages from JSON and checks that one tab and its page are selected at
 * a time, whether the choice comes from a tap or from a call to ActiveTab. SetUp assembles the
 * object tree, instantiates it and runs one frame, in which the manager selects the first tab. The
 * tests then compare short strings such as "A--", one letter for each selected page or tab. A page
 * type that counts its ShowContent calls tells a refresh of the page already showing from no
 * action at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "kit/ui/KitUiTypes.h"
#include "kit/ui/TabButton.h"
#include "kit/ui/TabContent.h"
#include "kit/ui/TabManager.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;

namespace {

/// A page that counts how often it was asked to fill itself.
class CountedPage : public TabContent {
public:
    NR_COMPONENT(CountedPage);
    int shown = 0;
    // Replaces the filling of the page by a counter, so the tests can see how often it was asked
    // for.
    void ShowContent() override { ++shown; }
};

// A bar of three tabs across the top of the screen, each 640 pixels wide, over three pages.
// The manager sits on the bar's parent: each tab finds it on its nearest ancestor.
class TabBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& r = engine::TypeRegistry::global();
        engine::ui::registerUiComponents(r);
        registerKitUiTypes(r);
        // The test's own page type has to be registered too, because the JSON below names it as
        // "CountedPage".
        r.add<CountedPage>();
    }

    void SetUp() override {
        // The references are paths to objects that the loop below adds, so the names must match.
        // The loop also relies on the order of the children: index 0 is the bar, index 1 the
        // pages. The bar is stretched over its whole parent, so the tabs' anchors are fractions of
        // the screen.
        nlohmann::json shop = nlohmann::json::parse(R"({"name": "Shop", "components": [{"type": "Canvas"},
            {"type": "TabManager", "ContentList": [{"ref": "Shop/Pages/A"}, {"ref": "Shop/Pages/B"}, {"ref": "Shop/Pages/C"}],
             "TabButtonList": [{"ref": "Shop/Bar/A"}, {"ref": "Shop/Bar/B"}, {"ref": "Shop/Bar/C"}]}],
            "children": [{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}], "children": []}, {"name": "Pages", "children": []}]})");
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, char('A' + i));
            // Tab i spans i/3 to (i+1)/3 of the width and the top tenth of the height; the second
            // runs from 0.333 to 0.667. Every tab starts with the active picture "button_solid",
            // so the manager has to change the unselected ones for tabs() to read "A--".
            shop["children"][0]["children"].push_back(nlohmann::json::parse(
                R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchorMin": [)" +
                std::to_string(i / 3.0) + R"(, 0.9], "anchorMax": [)" + std::to_string((i + 1) / 3.0) +
                R"(, 1], "size": [0, 0]}, {"type": "Image", "sprite": "button_solid"}, {"type": "TabButton",
                 "TabImage": {"ref": "Shop/Bar/)" +
                name +
                R"("}, "TabActiveSprite": "button_solid", "TabDeActiveSprite": "button_rect",
                 "TabContent": {"ref": "Shop/Pages/)" +
                name + R"("}}]})"));
            // The nested braces make "components" an array that holds one object, the form the
            // component lists above have.
            shop["children"][1]["children"].push_back(
                {{"name", name}, {"components", {{{"type", "CountedPage"}}}}});
        }
        auto made = world.instantiate(shop, "Shop");
        ASSERT_TRUE(made) << made.error();
        root = made.value();
        world.frame(1.0 / 60.0);  // the manager starts
        // The counts after the start are kept as a baseline, so the steps can state only what they
        // add.
        for (int i = 0; i < 3; ++i) shownAtStart[size_t(i)] = shown(i);
    }

    GameObject* page(int i) const { return root->findChild(std::string("Pages/") + char('A' + i)); }
    int shown(int i) const { return page(i)->getComponent<CountedPage>()->shown; }
    std::string picture(int i) const {
        return root->findChild(std::string("Bar/") + char('A' + i))
            ->getComponent<engine::ui::Image>()
            ->sprite.name;
    }
    // Gives x = 320, 960 and 1600, the middle of each 640-pixel tab; y = 50 lies within the bar.
    void tapTab(int i) { engine::ui::UiSystem::of(world).tap({320.f + 640.f * float(i), 50.f}); }
    /// Which pages are up, and which tabs show the active picture, as "ABC" letters or "-".
    std::string pages() const {
        std::string s;
        for (int i = 0; i < 3; ++i) s += page(i)->activeSelf() ? char('A' + i) : '-';
        return s;
    }
    // Written in the same form as pages(), so one expected string can serve for both.
    std::string tabs() const {
        std::string s;
        for (int i = 0; i < 3; ++i) s += picture(i) == "button_solid" ? char('A' + i) : '-';
        return s;
    }

    engine::World world{engine::WorldOptions{test::resourceDir(), nullptr, 1}};
    GameObject* root = nullptr;
    std::array<int, 3> shownAtStart{};
};

TEST_F(TabBarTest, ExactlyTheChosenTabIsSelectedAndItsPageRefreshesEachTimeItShows) {
    EXPECT_EQ(pages(), "A--") << "the first tab is selected on start";
    EXPECT_EQ(tabs(), "A--");
    EXPECT_EQ(picture(1), "button_rect");
    // The pages were created shown, so each filled itself once; the first was shown again.
    EXPECT_EQ(shownAtStart, (std::array<int, 3>{2, 1, 1}));

    // The steps build on each other: each starts from the selection and the counts left by the one
    // before. The index counts only when tab is -1.
    struct Step {
        const char* what;
        int tab;  // tapped, or -1 for ActiveTab(index) called by code
        int index;
        const char* pages;
        std::array<int, 3> shown;  // ShowContent runs per page since the start
    };
    // Choosing the selected tab again is no idle step: the second tap on the third tab leaves
    // "--C" as it is but raises that page's count from 1 to 2. Pages that are not chosen keep
    // their counts.
    const Step steps[] = {
        {"tap the third", 2, 0, "--C", {0, 0, 1}},
        {"tap the selected third again", 2, 0, "--C", {0, 0, 2}},
        {"tap the second", 1, 0, "-B-", {0, 1, 2}},
        {"code selects the first", -1, 0, "A--", {1, 1, 2}},
        {"code selects the first again", -1, 0, "A--", {2, 1, 2}},
        {"code selects the third", -1, 2, "--C", {2, 1, 3}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.tab >= 0) {
            tapTab(s.tab);
        } else {
            root->getComponent<TabManager>()->ActiveTab(std::size_t(s.index));
        }
        EXPECT_EQ(pages(), s.pages);
        EXPECT_EQ(tabs(), s.pages) << "the selected page's tab alone shows the active picture";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown(i) - shownAtStart[size_t(i)], s.shown[size_t(i)]) << "page " << i;
    }
}

TEST_F(TabBarTest, AnIndexOutsideTheTabsIsRefusedAndLeavesTheSelection) {
    TabManager& bar = *root->getComponent<TabManager>();
    // Moves the selection off the first tab, so a refused call that fell back to the default would
    // be noticed.
    bar.ActiveTab(1);
    // Opened after the valid call, so the one line expected below can come only from the refused
    // index.
    engine::log::Capture log;
    // With three tabs the valid indexes are 0 to 2, so 3 is the first one outside.
    bar.ActiveTab(3);
    EXPECT_EQ(pages(), "-B-");
    EXPECT_EQ(tabs(), "-B-");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no tab 3 of 3"), std::string::npos) << log.lines()[0];
}

}  // namespace
