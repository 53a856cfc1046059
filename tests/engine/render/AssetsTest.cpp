/*
 * Loads materials, textures, meshes and sprite atlases from a folder built for each test and
 * checks both the results and the wording of the errors. A test writes its files first and then
 * creates a RenderAssets or SpriteLibrary on that folder, which it asks by name. Good files are
 * checked by their values and by shared pointers. Bad ones must give an error that names the file
 * and the field or reason, so that whoever edits the data can find the mistake.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// One triangle as the mesh generator stores it.
std::string triangleFile() {
    MeshData m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    m.computeNormals();
    // A failed write gives an empty string, which then shows up as a mesh file that does not load.
    return MeshFile::write(m).valueOr(std::string());
}

class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("nr_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(root);
        // The folders have to exist first, since an ofstream does not create them and would write
        // nothing.
        for (const char* d : {"meshes", "materials", "textures", "sprites", "fonts"})
            fs::create_directories(root / d);
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line reads it. An existing file is replaced.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    void png(const std::string& rel, int w, int h) {
        // Four bytes a pixel, all 200; the tests care about the size of a picture and not its
        // content.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 200);
        ASSERT_TRUE(stbi_write_png((root / rel).string().c_str(), w, h, 4, px.data(), w * 4));
    }
    fs::path root;
};

TEST_F(AssetFolder, MaterialsReadTheirFieldsAndNameTheBadOne) {
    png("textures/brick.png", 4, 4);
    write("materials/brick.json", R"({"color": [0.5, 0.2, 0.1], "texture": "brick", "uvScale": [2, 3]})");
    write("materials/energy.json",
          R"({"color": [0.1, 0.3, 0.1], "emissive": [0.45, 1.0, 0.4], "emissiveStrength": 2})");
    write("materials/glass.json", R"({"color": [1, 1, 1, 0.3]})");
    RenderAssets assets(root.string());
    auto brick = assets.material("brick");
    ASSERT_TRUE(brick) << brick.error();
    EXPECT_EQ(brick.value()->texture, assets.texture("brick").value());  // loaded once, shared
    EXPECT_EQ(brick.value()->uvScale, glm::vec2(2, 3));
    auto energy = assets.material("energy");
    ASSERT_TRUE(energy) << energy.error();
    // The strength is multiplied into the colour: green 1.0 times 2 gives 2.0.
    EXPECT_FLOAT_EQ(energy.value()->emissive.g, 2.0f);
    // Its file has no blend field; the alpha of 0.3 alone selects blending.
    EXPECT_EQ(assets.material("glass").value()->blend, BlendMode::Alpha);  // see-through colours blend
    EXPECT_TRUE(assets.material("default"));

    // The numbers fail at different stages: 1e39 and 1e300 fit a double but not a float and are
    // refused as fields, while 1e400 fits neither and the text is refused as JSON. The last entry
    // opens 100,000 arrays and must end in an error, not in exhausted stack.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"color": [1, 0]})", "field 'color': expected [r, g, b] or [r, g, b, a]"},
        {R"({"texture": "nope"})", "field 'texture': unknown texture 'nope'"},
        {R"({"blend": "multiply"})", "field 'blend'"},
        {R"({"shine": 3})", "field 'shine': unknown field"},
        {R"({"unlit": 1})", "field 'unlit': expected true or false"},
        {R"([])", "a material is an object"},
        {R"({"specular": 1e39})", "field 'specular': expected a finite number"},
        {R"({"color": [1, 1e300, 1]})", "field 'color'"},
        {R"({"color": [1, 1e400, 1]})", "not valid JSON"},
        {std::string(100'000, '[') + std::string(100'000, ']'), "nested deeper than"},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // Each text gets a name of its own, so no result of an earlier one can answer for it.
        const std::string name = "bad" + std::to_string(i);
        write("materials/" + name + ".json", bad[i].first);
        const auto material = assets.material(name);
        EXPECT_FALSE(material) << bad[i].first;
        EXPECT_NE(material.error().find("materials/" + name + ".json"), std::string::npos)
            << material.error();
        EXPECT_NE(material.error().find(bad[i].second), std::string::npos) << material.error();
    }
}

TEST_F(AssetFolder, CompressedTexturesComeBeforePicturesAndADamagedOneIsNamed) {
    CompressedImage image;
    // ETC2 stores blocks of 4 by 4 pixels, so the levels of 4, 2 and 1 pixels take one whole
    // 8-byte block each.
    image.levels = {{8, 8, std::vector<std::uint8_t>(etc2::levelBytes(image.format, 8, 8), 0x11)},
                    {4, 4, std::vector<std::uint8_t>(8, 0x22)},
                    {2, 2, std::vector<std::uint8_t>(8, 0x33)},
                    {1, 1, std::vector<std::uint8_t>(8, 0x44)}};
    std::vector<std::uint8_t> bytes = ktx::write(image);
    std::ofstream(root / "textures/gravel.ktx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    png("textures/gravel.png", 4, 4);  // a picture of the same name is not read
    // Without its last 5 bytes the file still has 3 of the 8 bytes of its smallest level, which is
    // number 3 counting from 0; the error has to name that level.
    bytes.resize(bytes.size() - 5);
    std::ofstream(root / "textures/cut.ktx", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    write("materials/gravel.json", R"({"texture": "gravel"})");
    write("materials/cut.json", R"({"texture": "cut"})");
    RenderAssets assets(root.string());
    auto gravel = assets.material("gravel");
    ASSERT_TRUE(gravel) << gravel.error();
    const std::shared_ptr<Texture>& texture = gravel.value()->texture;
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->compressed());
    // The compressed image is 8 wide and the picture 4, so the width tells which of the two was
    // read.
    EXPECT_EQ(texture->width(), 8);
    const auto cut = assets.material("cut");
    EXPECT_FALSE(cut);
    // The error keeps both ends of the chain: the material that was asked for and the texture file
    // that is damaged.
    EXPECT_NE(cut.error().find("materials/cut.json"), std::string::npos) << cut.error();
    EXPECT_NE(cut.error().find("textures/cut.ktx: field 'imageSize of level 3'"), std::string::npos)
        << cut.error();
}

TEST_F(AssetFolder, MeshesComeFromPrimitivesCodeOrFilesAndNamesStayInsideTheRoot) {
    write("meshes/tri.mesh", triangleFile());
    RenderAssets assets(root.string());
    // No file of this name was written; the capsule is a built-in primitive.
    EXPECT_TRUE(assets.mesh("capsule"));
    auto tri = assets.mesh("tri");
    ASSERT_TRUE(tri) << tri.error();
    EXPECT_EQ(tri.value()->indexCount(), 3);
    assets.addMesh("lamp_post", primitives::cylinder(0.1f, 4.0f));
    // The mesh takes the name it was added under, and is found without a file.
    EXPECT_EQ(assets.mesh("lamp_post").value()->name(), "lamp_post");
    const auto missing = assets.mesh("missing");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("meshes/missing: no such resource"), std::string::npos) << missing.error();

    // These cover a climb at the start, an empty part, an absolute path, a climb further in, an
    // empty name and a backslash. The check is tested by itself and through mesh, which must
    // refuse them as well.
    for (const std::string name : {"../secret", "a//b", "/etc/passwd", "x/../../y", "", "bad\\name"}) {
        EXPECT_FALSE(RenderAssets::validName(name)) << name;
        EXPECT_FALSE(assets.mesh(name)) << name;
    }
    EXPECT_TRUE(RenderAssets::validName("city/lamp_post-2"));
}

// A mesh file's coarser forms are the files <name>_lod1, <name>_lod2... beside it, as many as there
// are in a row; a broken one fails the mesh, naming the file.
TEST_F(AssetFolder, AMeshsCoarserFormsAreTheLevelFilesBesideIt) {
    MeshData square;
    square.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Two triangles share the diagonal from corner 0 to corner 2, so the square has more detail
    // than the single triangle used for its coarser forms.
    square.indices = {0, 1, 2, 0, 2, 3};
    square.computeNormals();
    const std::string quad = MeshFile::write(square).valueOr(std::string());
    const std::string tri = triangleFile();
    write("meshes/pine.mesh", quad);
    write("meshes/pine_lod1.mesh", tri);
    write("meshes/pine_lod2.mesh", tri);
    write("meshes/pine_lod4.mesh", tri);  // not after _lod3, so not a level
    write("meshes/rock.mesh", quad);
    // The full-detail file is valid, so the failure can come only from the level, and the error
    // must name the level's file.
    write("meshes/rock_lod1.mesh", tri.substr(0, tri.size() / 2));  // cut short
    RenderAssets assets(root.string());
    auto pine = assets.mesh("pine");
    ASSERT_TRUE(pine) << pine.error();
    // The count leaves out the mesh itself: pine has two coarser forms, and pine_lod1, loaded by
    // its own name, has none.
    EXPECT_EQ(pine.value()->levelCount(), 2u);
    // These arguments select the coarsest level; it being _lod2 confirms that _lod4 was not picked
    // up.
    EXPECT_EQ(pine.value()->levelFor(1000.0f, 1.0f).name(), "pine_lod2");
    EXPECT_EQ(assets.mesh("pine_lod1").value()->levelCount(), 0u);
    const auto rock = assets.mesh("rock");
    EXPECT_FALSE(rock);
    EXPECT_NE(rock.error().find("rock_lod1.mesh"), std::string::npos) << rock.error();
}

// Render assets are found as templates are: a link that leads out of the root is refused and named.
TEST_F(AssetFolder, ALinkOutOfTheRootIsRefused) {
    // The folder lies beside the root and its path begins with the root's whole path, so a check
    // that compared the two as plain text would take it for inside.
    const fs::path outside = root.string() + "_outside";
    fs::create_directories(outside);
    std::ofstream(outside / "tri.mesh") << triangleFile();
    std::ofstream(outside / "red.json") << R"({"color": [1, 0, 0]})";
    png("textures/inside.png", 2, 2);
    // The png helper writes below the root only, so the picture is made there and copied out. The
    // linked files are valid, which leaves their place as the one reason to refuse them.
    fs::copy_file(root / "textures/inside.png", outside / "wall.png");
    fs::create_symlink(outside / "tri.mesh", root / "meshes/tri.mesh");
    fs::create_symlink(outside / "red.json", root / "materials/red.json");
    fs::create_symlink(outside / "wall.png", root / "textures/wall.png");
    // A link that stays inside the root is followed.
    fs::create_symlink(root / "textures/inside.png", root / "textures/alias.png");
    RenderAssets assets(root.string());
    const auto mesh = assets.mesh("tri");
    EXPECT_FALSE(mesh);
    EXPECT_NE(mesh.error().find("meshes/tri.mesh: refused, it leads out of the resource root"),
              std::string::npos)
        << mesh.error();
    const auto material = assets.material("red");
    EXPECT_FALSE(material);
    EXPECT_NE(material.error().find("materials/red.json: refused"), std::string::npos) << material.error();
    const auto wall = assets.texture("wall");
    EXPECT_FALSE(wall);
    EXPECT_NE(wall.error().find("textures/wall.png: refused"), std::string::npos) << wall.error();
    const auto alias = assets.texture("alias");
    EXPECT_TRUE(alias) << alias.error();
    // TearDown removes the root only, so this folder has to be cleared here.
    fs::remove_all(outside);
}

TEST_F(AssetFolder, SpriteAtlasesLoadAndRejectWhatCannotBeDrawn) {
    png("sprites/icons.png", 64, 32);
    write("sprites/icons.json", R"({"sprites": {"gun_icon": {"rect": [0, 0, 32, 32]},
                                                 "panel": {"rect": [32, 0, 32, 32], "border": [4, 4, 4, 4]}}})");
    // The index lists atlases by name without the extension, one to a line.
    write("sprites/index.txt", "icons\n");
    write("sprites/unlisted.json", "not json");  // only what the index names is read
    SpriteLibrary lib;
    const Status loaded = lib.loadFolder((root / "sprites").string());
    ASSERT_TRUE(loaded) << loaded.error();
    const Sprite* gun = lib.find("gun_icon");
    ASSERT_TRUE(gun);
    // The rect ends at pixel (32, 32) of a 64 by 32 image: 32 / 64 is 0.5 and 32 / 32 is 1.
    EXPECT_EQ(gun->uvMax, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(gun->size, glm::vec2(32, 32));
    EXPECT_EQ(lib.find("panel")->border, glm::vec4(4));
    EXPECT_EQ(lib.find("panel")->texture, gun->texture);  // one image per atlas
    EXPECT_EQ(lib.find("nope"), nullptr);

    // The first rect starts at 40 and is 32 wide, so it ends at 72, beyond the 64 of the image.
    // The third is fine by itself but repeats a name that the icons atlas already holds.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"sprites": {"a": {"rect": [40, 0, 32, 32]}}})", "field 'sprites.a.rect' lies outside the image"},
        {R"({"sprites": {"a": {"rect": [0, 0, 32]}}})", "field 'sprites.a.rect' must be [x, y, w, h]"},
        {R"({"sprites": {"gun_icon": {"rect": [0, 0, 8, 8]}}})", "sprite 'gun_icon' is also defined by"},
        {R"({"image": "../icons.png", "sprites": {}})", "field 'image' must name a file beside the atlas"},
        {R"({"image": "none.png", "sprites": {}})", "field 'image'"},
        {R"({"sprites": {"a": {"rect": [0, 0, 8, 8], "border": [1]}}})", "field 'sprites.a.border'"},
        {R"(not json)", "not valid JSON"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"sprites": {"a": {"rect": [0, 0, 1e39, 8]}}})", "field 'sprites.a.rect' must be [x, y, w, h]"},
    };
    for (const auto& [text, expected] : bad) {
        png("sprites/more.png", 64, 32);
        write("sprites/more.json", text);
        // Windows line ends and an empty line must not upset the index. The icons atlas is listed
        // first, so the repeated gun_icon is blamed on more.json.
        write("sprites/index.txt", "icons\r\n\nmore\n");
        SpriteLibrary again;
        const Status refused = again.loadFolder((root / "sprites").string());
        EXPECT_FALSE(refused) << text;
        // The expected text must follow directly after the file name and a colon, which pins the
        // error to the atlas that caused it.
        EXPECT_NE(refused.error().find("more.json: " + expected), std::string::npos) << refused.error();
    }
}

}  // namespace
}  // namespace engine
