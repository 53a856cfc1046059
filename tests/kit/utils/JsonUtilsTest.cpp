/*
 * Checks JSON export and parsing of records, the reading of text resources, and callbacks delayed
 * in game time. Two small record types, one nested in the other, cover objects, lists, flags and
 * text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "kit/utils/JsonUtils.h"
#include "kit/utils/RoutineUtils.h"
#include "tests/support/TestSupport.h"

namespace {

struct Inner {
    int Money = 0;
    bool operator==(const Inner&) const = default;
};
NR_JSON_RECORD(Inner, Money)

struct Record {
    Inner Data;
    std::vector<Inner> List;
    bool Flag = false;
    std::string Name = "default";
    // Compares member by member, which lets a test check a parsed record as a whole.
    bool operator==(const Record&) const = default;
};
// The order of the names here is the order of the members in the exported text.
NR_JSON_RECORD(Record, Data, List, Flag, Name)

TEST(JsonUtils, ExportIsCompactInFieldOrderAndParsesBackEqual) {
    // The quotes and the line break in the name must come out escaped, or the text would not stay
    // on one line and parse back.
    Record r{{3}, {{1}, {2}}, true, "a \"quoted\"\nname"};
    const std::string text = JsonUtils::ExportDataString(r);
    EXPECT_EQ(
        text,
        R"({"Data":{"Money":3},"List":[{"Money":1},{"Money":2}],"Flag":true,"Name":"a \"quoted\"\nname"})");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(JsonUtils::ParserDataFromJsonString<Record>(text), r);
}

TEST(JsonUtils, MissingMembersKeepDefaultsAndBadShapesThrow) {
    auto r = JsonUtils::ParserDataFromJsonString<Record>(R"(  {"Flag" : true}  )");
    EXPECT_TRUE(r.Flag);
    EXPECT_EQ(r.Name, "default");
    // In turn: no JSON at all, an array at the top, and three members whose value has the wrong
    // type.
    for (const char* bad :
         {"not json", "[1,2]", R"({"Flag": "yes"})", R"({"Data": 5})", R"({"List": {"Money": 1}})"})
        EXPECT_ANY_THROW(JsonUtils::ParserDataFromJsonString<Record>(bad)) << bad;
}

TEST(JsonUtils, TextResources) {
    test::TempDir dir;
    dir.write("empty.txt", "");
    dir.write("names.txt", "Ann\nBo\n");
    dir.write("rec.json", R"({"Name": "from file"})");
    engine::World w({dir.path()});
    // Resources are named without their extension: "empty" finds empty.txt and "rec" finds
    // rec.json.
    EXPECT_EQ(JsonUtils::ParserContentDataToText("empty"), "");
    EXPECT_EQ(JsonUtils::ParserContentDataToText("names"), "Ann\nBo\n");
    EXPECT_EQ(JsonUtils::ParserDataFromTxtFile<Record>("rec").Name, "from file");
    // A missing resource gives an empty text or a default record and logs one line for each call,
    // not an exception.
    engine::log::Capture logs;
    EXPECT_EQ(JsonUtils::ParserContentDataToText("missing"), "");
    EXPECT_EQ(JsonUtils::ParserDataFromTxtFile<Record>("missing"), Record{});
    EXPECT_EQ(logs.count("missing"), 2u);
}

TEST(RoutineUtils, CallsBackAfterGameTime) {
    engine::World w;
    auto* owner = w.createObject("o")->addComponent<RoutineUtils>();
    int calls = 0;
    int got = -1;
    owner->startRoutine(RoutineUtils::Run(0.5f, [&] { ++calls; }));
    owner->startRoutine(RoutineUtils::Run(0.5f, 7, [&](int i) { got = i; }));
    // Sixty paused frames bring no callback; once time runs, half as many are enough.
    w.setTimeScale(0);
    test::runFrames(w, 60);
    EXPECT_EQ(calls, 0);
    w.setTimeScale(1);
    test::runFrames(w, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, 7);
}

}  // namespace
