/*
 * Writes scenes and templates as JSON into a temporary folder, loads them into real worlds and
 * checks the objects, fields and references that result. The fixture registers the probe component
 * before a scene names it, and empties the shared journal so that a test sees its own entries.
 * Refused scenes must leave the running one as it was and log a single line that names the
 * problem. Later tests cover scene changes, dumping, cloning and handlers found by name, and the
 * last ones check that resource paths stay under their root.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::World;

namespace {

class SceneData : public ::testing::Test {
protected:
    // The registry and the journal are shared by the whole program, while the temporary folder is
    // new for each test, as GoogleTest builds a new fixture object every time.
    void SetUp() override {
        test::Probe::Register(engine::TypeRegistry::global());
        test::journal().clear();
    }
    World makeWorld() { return World({dir.path()}); }
    test::TempDir dir;
};

TEST_F(SceneData, SceneLoadsWithFieldsReferencesAndTemplates) {
    // The reference is written as a path from the template's own top object. It must still find
    // this lamp's bulb once the template is placed under "Street".
    dir.write("templates/Lamp.json", R"({"name": "Lamp", "children": [{"name": "Bulb"}],
        "components": [{"type": "Probe", "label": "lamp", "target": {"ref": "Lamp/Bulb"}}]})");
    // "Player" refers to "Street/Lamp", which comes later in the list and is itself made from a
    // template, so references can be resolved only after the whole tree is built.
    dir.write("scenes/Test.json", R"({"objects": [
        {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "label": "player", "numbers": [1, 2, 3], "target": {"ref": "Street/Lamp"}}]},
        {"name": "Street", "children": [{"template": "templates/Lamp", "position": [5, 0, 0]}]}
    ], "settings": {"fog": 0.1}})");
    World w({dir.path()});
    ASSERT_TRUE(w.loadSceneNow("Test"));
    GameObject* player = w.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_NEAR(player->transform().position().y, 2.0f, 1e-6);
    auto* probe = player->getComponent<test::Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    GameObject* lamp = w.find("Street/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(probe->target.get(), lamp);
    EXPECT_NEAR(lamp->transform().position().x, 5.0f, 1e-6);
    EXPECT_EQ(lamp->getComponent<test::Probe>()->target.get(), lamp->findChild("Bulb"));
    // Every component is loaded and enabled before any starts.
    const auto& j = test::journal();
    // Loading runs no frame, so the journal may hold awake, enable and loaded entries but none
    // that contains "Start".
    auto firstStart =
        std::find_if(j.begin(), j.end(), [](auto& e) { return e.find("Start") != std::string::npos; });
    EXPECT_EQ(firstStart, j.end());
}

struct BadCase {
    // GoogleTest finds this by argument lookup and prints the case by its name; without it the
    // struct would be shown as raw bytes.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* scene;
    const char* mustMention;
};

class BadSceneData : public SceneData, public ::testing::WithParamInterface<BadCase> {};

/// A scene whose object nests children 200,000 deep: the loader walks children recursively.
const char* deepChildren() {
    // The text is static because the test case keeps only the pointer, which has to stay valid
    // until the tests run.
    static const std::string text = [] {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < 200'000; ++i) s += R"({"name": "a", "children": [)";
        // Each "]}" closes one list of children and the object around it, so the text is
        // well-formed JSON and depth is the one thing wrong with it.
        for (int i = 0; i < 200'000; ++i) s += "]}";
        return s + "]}";
    }();
    return text.c_str();
}

TEST_P(BadSceneData, RefusedWithTheFileAndFieldAndTheOldSceneKept) {
    dir.write("scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})");
    dir.write("scenes/Bad.json", GetParam().scene);
    // This scene doubles as a template that includes itself. It is written for every case, though
    // a single case refers to it.
    dir.write("scenes/Loop.json", R"({"name": "L", "children": [{"template": "scenes/Loop"}]})");
    World w({dir.path()});
    ASSERT_TRUE(w.loadSceneNow("Good"));
    engine::log::Capture logs;
    // This call just asks for the change; the load, and so the refusal, happens within the frame
    // that follows.
    w.loadScene("Bad");
    w.frame(0.016);
    EXPECT_NE(w.find("Keeper"), nullptr) << "the running scene must survive bad data";
    // Exactly one line is expected: a single mistake must not set off a string of follow-up
    // messages.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("Bad"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(GetParam().mustMention), std::string::npos) << logs.lines()[0];
    // The one object is "Keeper"; objects built before the mistake was found must be gone again.
    EXPECT_EQ(w.objectCount(), 1u) << "nothing half-built is left behind";
}

// The large numbers sit just past a type's range. 4294967297 is 2^32 + 1 and would pass for layer
// 1 if cut to 32 bits, and 4294967296 would turn into 0. 1e39 is beyond the largest float, about
// 3.4e38, and 1e400 beyond the largest double, about 1.8e308. The expected texts give the path
// down to the faulty member, with list positions counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadCase{"not_json", R"({"objects": [)", "not valid JSON"},
        BadCase{"number_beyond_a_double", R"({"objects": [{"name": "a", "position": [1e400, 0, 0]}]})",
                "not valid JSON"},
        BadCase{"children_nested_200000_deep", deepChildren(), "nested deeper than"},
        BadCase{"unknown_type", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
                "objects[0].components[0].type"},
        BadCase{"unknown_field",
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "lable": "x"}]}]})",
                "objects[0].components[0].lable"},
        BadCase{
            "wrong_field_type",
            R"({"objects": [{"name": "a", "children": [{"components": [{"type": "Probe", "numbers": "x"}]}]}]})",
            "objects[0].children[0].components[0].numbers"},
        BadCase{
            "missing_reference",
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"ref": "nowhere"}}]}]})",
            "nowhere"},
        BadCase{"reference_path_not_text",
                R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"ref": 3}}]}]})",
                "a \"ref\" must be a path text"},
        BadCase{
            "found_name_missing",
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"find": "ghost"}}]}]})",
            "no object named 'ghost'"},
        BadCase{
            "stale_handle",
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": {"id": "999999:7"}}]}]})",
            "no longer exists"},
        BadCase{"missing_template", R"({"objects": [{"template": "templates/none"}]})", "templates/none"},
        BadCase{"template_leaving_root", R"({"objects": [{"template": "../../etc/passwd"}]})",
                "leaves the resource root"},
        BadCase{"self_including_template", R"({"objects": [{"template": "scenes/Loop"}]})", "too deep"},
        BadCase{"unknown_object_member", R"({"objects": [{"name": "a", "colour": 1}]})", "objects[0].colour"},
        BadCase{"bad_layer", R"({"objects": [{"name": "a", "layer": 40}]})", "objects[0].layer"},
        BadCase{"layer_past_32_bits", R"({"objects": [{"name": "a", "layer": 4294967297}]})",
                "objects[0].layer"},
        BadCase{
            "whole_number_past_32_bits",
            R"({"objects": [{"name": "a", "components": [{"type": "Probe", "numbers": [1, 4294967296]}]}]})",
            "out of range"},
        BadCase{"scale_beyond_a_float", R"({"objects": [{"name": "a", "scale": 1e39}]})", "objects[0].scale"},
        BadCase{"position_beyond_a_float", R"({"objects": [{"name": "a", "position": [0, -1e39, 0]}]})",
                "objects[0].position"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneData, SceneChangeAtEndOfFrameKeepsPersistentObjects) {
    // An object can outlive a scene change in two ways, and both are tried: "Keep" asks for it in
    // the scene data, "Survivor" through a call on the world.
    dir.write("scenes/A.json",
              R"({"objects": [{"name": "InA", "components": [{"type": "Probe", "label": "a"}]},
                                               {"name": "Keep", "dontDestroyOnLoad": true}]})");
    dir.write("scenes/B.json", R"({"objects": [{"name": "InB"}]})");
    World w({dir.path()});
    ASSERT_TRUE(w.loadSceneNow("A"));
    GameObject* extra = w.createObject("Survivor");
    w.dontDestroyOnLoad(extra);
    w.frame(0.016);
    w.loadScene("B");
    EXPECT_NE(w.find("InA"), nullptr) << "the change waits for the end of the frame";
    w.frame(0.016);
    EXPECT_EQ(w.find("InA"), nullptr);
    EXPECT_NE(w.find("InB"), nullptr);
    EXPECT_NE(w.find("Keep"), nullptr);
    EXPECT_NE(w.find("Survivor"), nullptr);
    EXPECT_EQ(w.activeSceneName(), "B");
    // Leaving the tree is not enough: the old scene's component must also have received its
    // destroy hook.
    EXPECT_NE(std::find(test::journal().begin(), test::journal().end(), "a.OnDestroy"),
              test::journal().end());
}

TEST_F(SceneData, DumpLoadsBackToTheSameTree) {
    // The tree holds what a dump could easily lose: an inactive child, a reference to that child
    // and a list field.
    dir.write("scenes/A.json",
              R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "active": false}],
        "components": [{"type": "Probe", "label": "x", "target": {"ref": "Root/Kid"}, "numbers": [4]}]}]})");
    World w({dir.path()});
    ASSERT_TRUE(w.loadSceneNow("A"));
    nlohmann::json dumped = w.dump();
    // The two worlds load their scenes under different names, "A" and "Copy", so this member is
    // taken out on both sides before comparing.
    dumped.erase("scene");
    dir.write("scenes/Copy.json", dumped.dump());
    World w2({dir.path()});
    ASSERT_TRUE(w2.loadSceneNow("Copy"));
    nlohmann::json again = w2.dump();
    again.erase("scene");
    EXPECT_EQ(dumped, again);
}

TEST_F(SceneData, CloneCopiesFieldsAndRetargetsInnerReferences) {
    World w({dir.path()});
    GameObject* root = w.createObject("Root");
    GameObject* kid = w.createObject("Kid", root);
    GameObject* outside = w.createObject("Outside");
    auto* p = root->addComponent<test::Probe>();
    p->label = "orig";
    // One reference points inside the cloned tree and one outside it. The copy must turn the first
    // to its own "Kid" and leave the second on the same "Outside" object.
    p->target = kid;
    auto* q = kid->addComponent<test::Probe>();
    q->target = outside;
    GameObject* copy = w.clone(*root);
    ASSERT_NE(copy, nullptr);
    auto* cp = copy->getComponent<test::Probe>();
    EXPECT_EQ(cp->label, "orig");
    EXPECT_EQ(cp->target.get(), copy->findChild("Kid"));
    EXPECT_EQ(copy->findChild("Kid")->getComponent<test::Probe>()->target.get(), outside);
}

TEST_F(SceneData, HandlersAreFoundByName) {
    const engine::ComponentType* t = engine::TypeRegistry::global().find("Probe");
    ASSERT_NE(t, nullptr);
    World w;
    auto* p = w.createObject("a")->addComponent<test::Probe>();
    // Adding the component has already run hooks that write to the journal, so it is emptied again
    // to leave just the handler's entry.
    test::journal().clear();
    t->findHandler("Ping")->call(*p);
    EXPECT_EQ(test::journal(), std::vector<std::string>{"p.Ping"});
    // An unknown name gives null, so a caller has to test the result before calling through it.
    EXPECT_EQ(t->findHandler("Pong"), nullptr);
}

TEST(ResourcePaths, NeverLeaveTheRoot) {
    struct Case {
        const char* path;
        bool ok;
    };
    // "a/../../x" goes down one folder and up two, so it ends above the root although it does not
    // start with "..". Absolute paths, backslashes, drive letters, an empty path and a lone dot
    // are refused as well.
    for (Case c : {Case{"scenes/Game", true}, Case{"./scenes//Game/", true}, Case{"../x", false},
                   Case{"a/../../x", false}, Case{"/etc/passwd", false}, Case{"a\\b", false}, Case{"", false},
                   Case{"C:/x", false}, Case{".", false}}) {
        EXPECT_EQ(engine::Resources::normalize(c.path).ok(), c.ok) << c.path;
    }
    EXPECT_EQ(engine::Resources::normalize("./scenes//Game/").value(), "scenes/Game");
}

TEST(ResourcePaths, LinkOutOfTheRootIsNotFollowed) {
    test::TempDir outside;
    outside.write("secret.txt", "x");
    test::TempDir root;
    // The link's target exists and can be read, so a refusal cannot come from a missing file.
    std::filesystem::create_symlink(outside.path() / "secret.txt", root.path() / "secret.txt");
    root.write("names.txt", "Ann\nBo");
    engine::Resources r(root.path());
    EXPECT_FALSE(r.loadText("secret").has_value());
    // Reading a plain file without giving its extension works, which shows that "secret" was
    // refused for being a link and not for how it was named.
    EXPECT_EQ(r.loadText("names").value(), "Ann\nBo");
}

}  // namespace
