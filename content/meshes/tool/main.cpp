// Builds every generated mesh and writes each as JSON into the resource root's meshes/.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/meshes/MeshArt.h"

namespace {

// Millimetre precision for positions and three decimals elsewhere keep the files small.
double rounded(float v, double scale) {
    return std::round(double(v) * scale) / scale;
}

nlohmann::json toJson(const engine::MeshData& m) {
    nlohmann::json p = nlohmann::json::array(), n = nlohmann::json::array(), t = nlohmann::json::array();
    for (const glm::vec3& v : m.positions)
        for (int i = 0; i < 3; ++i) p.push_back(rounded(v[i], 1000.0));
    for (const glm::vec3& v : m.normals)
        for (int i = 0; i < 3; ++i) n.push_back(rounded(v[i], 1000.0));
    for (const glm::vec2& v : m.uvs)
        for (int i = 0; i < 2; ++i) t.push_back(rounded(v[i], 1000.0));
    return {{"positions", p}, {"normals", n}, {"uvs", t}, {"indices", m.indices}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    const std::vector<meshes::MeshRecipe> all = meshes::buildAllMeshes();
    for (const meshes::MeshRecipe& r : all) {
        if (const std::string why = r.data.validate(); !why.empty()) {
            std::fprintf(stderr, "mesh %s is broken: %s\n", r.name.c_str(), why.c_str());
            return 1;
        }
        std::ofstream f(out / (r.name + ".json"));
        f << toJson(r.data).dump() << '\n';
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", (out / (r.name + ".json")).string().c_str());
            return 1;
        }
    }
    // The stamp the build waits for: written last, so a failed run is redone.
    std::ofstream stamp(out / "index.txt");
    for (const meshes::MeshRecipe& r : all) stamp << r.name << '\n';
    return stamp ? 0 : 1;
}
