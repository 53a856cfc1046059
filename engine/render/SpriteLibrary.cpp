/*
 * Turns atlas documents into named sprites that share one texture per atlas. loadFolder() reads
 * the index, checks that each document stays inside the folder and hands it to loadAtlas(), which
 * validates the JSON, decodes the image and stores a sprite for each entry. Two maps are filled
 * together: sprites_ answers lookups, and origin_ remembers the defining file so that a clash can
 * name it. The first error ends the loading, and sprites stored before it remain.
 */
#include "engine/render/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/AssetReader.h"
#include "engine/core/JsonText.h"
#include "engine/render/Texture.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

/// False when `file`, links followed, lies outside `folder`: an atlas is read as the templates
/// are, never through a link out of the resources.
bool insideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path components, not characters, so /res/ui2 does not count as inside
    // /res/ui. The file is inside when the mismatch comes only after the last component of the
    // root.
    auto [rootEnd, ignored] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

}  // namespace

Status SpriteLibrary::loadFolder(const std::string& folder) {
    auto index = AssetReader::readPath(fs::path(folder) / kIndexFile);
    if (!index) return {};  // no atlases
    for (const std::string& name : indexNames(index.value())) {
        const fs::path p = fs::path(folder) / (name + ".json");
        if (!insideFolder(p, folder))
            return Status::failure(p.string() + ": refused, it leads out of the resource root");
        if (Status loaded = loadAtlas(p.string()); !loaded) return loaded;
    }
    return {};
}

std::vector<std::string> SpriteLibrary::indexNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Takes off the carriage return of a Windows line end before the blank test, so
        // "a\r\n\r\nb" gives "a" and "b". Spaces are not trimmed and become part of a name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) names.emplace_back(line);
        start = end + 1;
    }
    return names;
}

Status SpriteLibrary::loadAtlas(const std::string& jsonPath) {
    auto fail = [&](const std::string& why) { return Status::failure(jsonPath + ": " + why); };
    auto text = AssetReader::readPath(jsonPath);
    if (!text) return fail("cannot read the atlas");
    auto parsed = parseJson(text.value(), jsonPath);
    if (!parsed) return Status::failure(parsed.error());
    const nlohmann::json& doc = parsed.value();
    if (!doc.is_object()) return fail("not a JSON object");
    const fs::path base = fs::path(jsonPath).parent_path();
    // Without an "image" field, icons.json uses icons.png.
    std::string imageName = fs::path(jsonPath).stem().string() + ".png";
    if (doc.contains("image")) {
        if (!doc["image"].is_string()) return fail("field 'image' must be a file name");
        imageName = doc["image"].get<std::string>();
    }
    // This test looks at the text of the name only; insideFolder() below also follows links on
    // disk, which the text cannot show.
    if (fs::path(imageName).is_absolute() || imageName.find("..") != std::string::npos)
        return fail("field 'image' must name a file beside the atlas");
    if (!insideFolder(base / imageName, base)) return fail("field 'image' leads out of the atlas's folder");
    if (!doc.contains("sprites") || !doc["sprites"].is_object())
        return fail("field 'sprites' must be an object");

    Result<std::shared_ptr<Texture>> loaded = Texture::load((base / imageName).string(), Texture::Options{});
    if (!loaded) return fail("field 'image': " + loaded.error());
    const std::shared_ptr<Texture> texture = std::move(loaded.value());
    const glm::vec2 imageSize(texture->width(), texture->height());

    for (const auto& [name, entry] : doc["sprites"].items()) {
        const std::string field = "sprites." + name;
        if (!entry.is_object() || !entry.contains("rect"))
            return fail("field '" + field + ".rect' is missing");
        const auto& r = entry["rect"];
        // The elements are tested before get<float>() is called, since that throws on a value that
        // is not a number.
        if (!r.is_array() || r.size() != 4 ||
            !std::all_of(r.begin(), r.end(), [](auto& v) { return jsonToFloat(v).has_value(); }))
            return fail("field '" + field + ".rect' must be [x, y, w, h]");
        const glm::vec4 rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
        // The right and bottom edges may touch the image's but not pass them: in an image 256
        // wide, x = 192 with w = 64 fits, while x = 200 with w = 64 ends at 264 and is refused.
        if (rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0 || rect.x + rect.z > imageSize.x ||
            rect.y + rect.w > imageSize.y)
            return fail("field '" + field + ".rect' lies outside the image");
        glm::vec4 border(0.0f);
        if (entry.contains("border")) {
            const auto& b = entry["border"];
            if (!b.is_array() || b.size() != 4 ||
                !std::all_of(b.begin(), b.end(), [](auto& v) { return jsonToFloat(v).has_value(); }))
                return fail("field '" + field + ".border' must be [left, top, right, bottom]");
            border = glm::vec4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
        }
        // Names are unique across the whole library, so loading the same atlas a second time fails
        // here too, at its first sprite.
        if (auto it = origin_.find(name); it != origin_.end())
            return fail("sprite '" + name + "' is also defined by " + it->second);
        Sprite s;
        s.name = name;
        s.texture = texture;
        // Pixels become fractions of the image: in a 256x128 image, rect [64, 32, 64, 32] gives
        // uvMin (0.25, 0.25) and uvMax (0.5, 0.5).
        s.uvMin = glm::vec2(rect.x, rect.y) / imageSize;
        s.uvMax = glm::vec2(rect.x + rect.z, rect.y + rect.w) / imageSize;
        s.size = glm::vec2(rect.z, rect.w);
        s.border = border;
        sprites_[name] = std::move(s);
        origin_[name] = jsonPath;
    }
    return {};
}

const Sprite* SpriteLibrary::find(const std::string& name) const {
    auto it = sprites_.find(name);
    // The pointer stays valid while more atlases load, because a std::map does not move its
    // elements on insertion.
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    // The map iterates by key, so the names come out sorted.
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

}  // namespace engine
