/*
 * Shared helpers give tests temporary folders, runs of real executables, lookups by object path
 * and frame stepping. The environment is filled in during static initialisation, and the resource
 * and data folders are read from it on each call. Every process run ends in the runBinary that
 * takes argument text: the list version quotes its entries into such text, and the runGame
 * versions first add a seed where none is given.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace test {

namespace fs = std::filesystem;

namespace {
// CTest 3.25 passes only the first entry of a test's ENVIRONMENT list from gtest_discover_tests,
// so the suite's environment is also set here, for every test executable, unless already given.
const bool kEnvironmentSet = [] {
    ::setenv("NR_TEST_DATA", NR_TEST_DATA_DEFAULT, 0);
    ::setenv("NR_RESOURCE_DIR", NR_RESOURCE_DIR_DEFAULT, 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() / ("nightrun-test-" + std::to_string(rd()));
        // create_directories returns false for a folder that already exists, so a name in use
        // leads to another draw; a real failure throws instead of looping.
        if (fs::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code version keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, const std::string& text) const {
    const fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

fs::path dataDir() {
    const char* d = std::getenv("NR_TEST_DATA");
    return d ? fs::path(d) : fs::path("tests/data");
}

fs::path resourceDir() {
    const char* d = std::getenv("NR_RESOURCE_DIR");
    return d ? fs::path(d) : fs::path("build/dev/resources");
}

std::string fontPath() {
    return (resourceDir() / "fonts/DejaVuSans-Bold.ttf").string();
}

BinaryRun runBinary(const std::string& binary, const std::string& args, bool apart) {
    BinaryRun r;
    // Lives until the function returns, so the error file is still there when it is read below.
    std::optional<TempDir> errDir;
    if (apart) errDir.emplace();
    const fs::path errFile = apart ? errDir->path() / "stderr" : fs::path();
    const std::string cmd = binary + " " + args + (apart ? " 2>'" + errFile.string() + "'" : " 2>&1");
    FILE* p = ::popen(cmd.c_str(), "r");
    // A failed start leaves the exit code at -1 and both texts empty.
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // Called after the output is read to its end, since a child blocked on a full pipe would never
    // exit while being waited for.
    const int status = ::pclose(p);
    // A normal exit with 3 gives 3; an end by a signal has no exit code and gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (apart) {
        std::ifstream in(errFile, std::ios::binary);
        r.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return r;
}

const nlohmann::json* dumpObject(const nlohmann::json& objects, const std::string& path) {
    const size_t slash = path.find('/');
    // For "A/B/C" the head is "A" and the search goes on with "B/C" among its children. Without a
    // slash, substr takes the whole path.
    const std::string head = path.substr(0, slash);
    for (const nlohmann::json& o : objects) {
        if (o.value("name", "") != head) continue;
        if (slash == std::string::npos) return &o;
        if (auto it = o.find("children"); it != o.end()) return dumpObject(*it, path.substr(slash + 1));
    }
    return nullptr;
}

engine::GameObject* objectAt(const engine::World& world, const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::GameObject* root : world.roots()) {
        if (root->name() != path.substr(0, slash) || root->isDestroyRequested()) continue;
        if (slash == std::string::npos) return root;
        // A miss moves on to the next root, so with two roots named "A" the path "A/B" is found
        // even if only the second has a "B".
        if (engine::GameObject* o = root->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void runFrames(engine::World& world, int n, double dt) {
    for (int i = 0; i < n; ++i) world.frame(dt);
}

BinaryRun runBinary(const std::string& binary, const std::vector<std::string>& args, bool apart) {
    // Each argument in single quotes, a quote inside it closed, escaped and reopened.
    std::string line;
    // An empty entry becomes '' and so still reaches the program as an argument of its own.
    for (const std::string& a : args) {
        line += '\'';
        // For example, a'b is written as 'a'\''b'.
        for (char c : a) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += "' ";
    }
    return runBinary(binary, line, apart);
}

BinaryRun runGame(const std::string& binary, const std::string& args, bool apart) {
    const bool seeded = args.find("--seed") != std::string::npos;
    return runBinary(binary, seeded ? args : "--seed 1 " + args, apart);
}

BinaryRun runGame(const std::string& binary, std::vector<std::string> args, bool apart) {
    const bool seeded = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        // Accepts "--seed" and "--seed=7" but not a longer option such as "--seeds".
        return a == "--seed" || a.rfind("--seed=", 0) == 0;
    });
    // Two entries, because each one is quoted separately. The list is a copy, so the caller's
    // stays unchanged.
    if (!seeded) args.insert(args.begin(), {"--seed", "1"});
    return runBinary(binary, args, apart);
}

}  // namespace test
