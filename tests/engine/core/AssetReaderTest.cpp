#include <SDL.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "engine/core/AssetReader.h"
#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetReader;

/// Writes `entries` (name -> bytes) as a zip archive, names stored as given.
void writeZip(const fs::path& file, const std::map<std::string, std::string>& entries) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z) << error;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

/// The bytes read, or the error in angle brackets, so that a failure shows why.
std::string text(const engine::Result<std::string>& read) {
    return read ? read.value() : "<" + read.error() + ">";
}

const std::map<std::string, std::string> kFiles = {
    {"scenes/A.json", R"({"objects": []})"},
    {"names.txt", "one\ntwo\n"},
    {"blob", std::string("\0\1\2\3", 4)},
};

/// The same files as a folder and as an archive, under one temporary folder.
struct BothBackends : ::testing::Test {
    void SetUp() override {
        for (const auto& [name, bytes] : kFiles) dir.write("folder/" + name, bytes);
        writeZip(dir.path() / "pack.zip", kFiles);
    }
    std::vector<std::shared_ptr<AssetReader>> readers() const {
        return {AssetReader::forRoot(dir.path() / "folder"), AssetReader::forRoot(dir.path() / "pack.zip")};
    }
    test::TempDir dir;
};

TEST_F(BothBackends, ReadTheSameBytesAndRefuseTheSamePaths) {
    for (const auto& reader : readers()) {
        SCOPED_TRACE(reader->root().string());
        for (const auto& [name, bytes] : kFiles) {
            auto read = reader->read(name);
            ASSERT_TRUE(read) << read.error();
            EXPECT_EQ(read.value(), bytes);
        }
        EXPECT_TRUE(reader->exists("./scenes//A.json"));  // spelled loosely, the same file
        EXPECT_FALSE(reader->exists("scenes"));           // a folder is no file
        EXPECT_FALSE(reader->exists("scenes/B.json"));
        for (const char* bad : {"../pack.zip", "scenes/../../pack.zip", "/etc/passwd", "C:/x", "a\\b", ""}) {
            EXPECT_FALSE(reader->exists(bad)) << bad;
            auto read = reader->read(bad);
            EXPECT_FALSE(read) << bad;
        }
        EXPECT_NE(reader->read("../x").error().find("leaves the resource root"), std::string::npos);
        EXPECT_NE(reader->read("scenes/B.json").error().find("scenes/B.json"), std::string::npos);
    }
}

TEST_F(BothBackends, StreamsSeekAndResourcesReadThroughEither) {
    for (const auto& reader : readers()) {
        SCOPED_TRACE(reader->root().string());
        auto ops = reader->open("names.txt");
        ASSERT_TRUE(ops) << ops.error();
        char word[4] = {};
        EXPECT_EQ(SDL_RWsize(ops.value()), 8);
        EXPECT_EQ(SDL_RWseek(ops.value(), 4, RW_SEEK_SET), 4);
        EXPECT_EQ(SDL_RWread(ops.value(), word, 1, 3), 3u);
        EXPECT_EQ(std::string(word, 3), "two");
        EXPECT_EQ(SDL_RWread(ops.value(), word, 1, 4), 1u);  // only the last newline is left
        SDL_RWclose(ops.value());

        engine::Resources resources(reader->root());
        EXPECT_EQ(resources.loadText("names").value_or("?"), "one\ntwo\n");
        auto scene = resources.loadJson("scenes/A");
        ASSERT_TRUE(scene) << scene.error();
        EXPECT_TRUE(scene.value()->contains("objects"));
        // A file named by its full path is read by the reader of its root, with its rules.
        EXPECT_EQ(text(AssetReader::readPath(reader->root() / "blob")), kFiles.at("blob"));
        EXPECT_FALSE(AssetReader::existsPath(reader->root() / "scenes"));
    }
}

TEST(AssetReader, AFolderRefusesLinksOutOfItsRootAndABrokenArchiveReadsAsEmpty) {
    test::TempDir dir;
    dir.write("secret.txt", "outside");
    dir.write("root/inside.txt", "inside");
    fs::create_symlink(dir.path() / "secret.txt", dir.path() / "root/leak.txt");
    fs::create_symlink(dir.path() / "root/inside.txt", dir.path() / "root/alias.txt");
    auto folder = AssetReader::forRoot(dir.path() / "root");
    EXPECT_EQ(text(folder->read("alias.txt")), "inside");  // a link that stays inside is fine
    auto leak = folder->read("leak.txt");
    ASSERT_FALSE(leak);
    EXPECT_NE(leak.error().find("leads out of the resource root"), std::string::npos) << leak.error();

    // An archive holding an entry named to climb out is read by its checked name only.
    writeZip(dir.path() / "climb.zip", {{"../secret.txt", "x"}, {"ok.txt", "fine"}});
    auto climb = AssetReader::forRoot(dir.path() / "climb.zip");
    EXPECT_FALSE(climb->exists("../secret.txt"));
    EXPECT_EQ(text(climb->read("ok.txt")), "fine");

    const fs::path junk = dir.write("junk.zip", "not an archive");
    auto broken = AssetReader::forRoot(junk);
    auto read = broken->read("ok.txt");
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("not a zip archive"), std::string::npos) << read.error();
    EXPECT_FALSE(AssetReader::forRoot(dir.path() / "missing.zip")->exists("ok.txt"));
}

}  // namespace
