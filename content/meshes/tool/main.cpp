// Builds every generated mesh and writes each as a mesh file into the resource root's meshes/,
// removing whatever else an earlier build left there.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/meshes/MeshArt.h"
#include "engine/render/MeshFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    const std::vector<meshes::MeshRecipe> all = meshes::buildAllMeshes();
    std::vector<std::string> written = {"index.txt"};
    for (const meshes::MeshRecipe& r : all) {
        const engine::Result<std::string> bytes = engine::MeshFile::write(r.data);
        if (!bytes) {
            std::fprintf(stderr, "mesh %s cannot be stored: %s\n", r.name.c_str(), bytes.error().c_str());
            return 1;
        }
        const std::string file = r.name + ".mesh";
        std::ofstream f(out / file, std::ios::binary);
        f.write(bytes->data(), std::streamsize(bytes->size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", (out / file).string().c_str());
            return 1;
        }
        written.push_back(file);
    }
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(out, ec))
        if (entry.is_regular_file() &&
            std::find(written.begin(), written.end(), entry.path().filename().string()) == written.end())
            stale.push_back(entry.path());
    for (const auto& path : stale) std::filesystem::remove(path, ec);
    // The stamp the build waits for: written last, so a failed run is redone.
    std::ofstream stamp(out / "index.txt");
    for (const meshes::MeshRecipe& r : all) stamp << r.name << '\n';
    return stamp ? 0 : 1;
}
