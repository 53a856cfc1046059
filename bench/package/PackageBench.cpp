// What the phone's package carries: the deflated resource archive, the stripped executable and the
// deflated shared libraries it links that the NDK does not supply. Prints each share, the archive
// by kind of asset, and each counted library on a line of its own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/package/ElfLibraries.h"
#include "bench/support/FigureReporter.h"

namespace fs = std::filesystem;

namespace {

/// The stem before ".so": "libGLESv2.so.2" -> "libGLESv2".
std::string stem(const std::string& library) {
    return library.substr(0, library.find(".so"));
}

/// What an NDK supplies, and this system's counterparts of it: the C++ runtime stands for libc++,
/// the GLES 2/3 library for libGLESv3, and the loader, threads and realtime libraries are part of
/// the phone's libc.
bool suppliedByNdk(const std::string& library) {
    static const std::set<std::string> supplied = {
        "libc",     "libm",        "libdl",      "liblog", "libandroid",      "libGLESv3",
        "libEGL",   "libOpenSLES", "libz",       "libc++", "libc++_shared",   "libstdc++",
        "libgcc_s", "libGLESv2",   "libpthread", "librt",  "ld-linux-x86-64", "ld-linux-aarch64"};
    return supplied.count(stem(library)) > 0;
}

bool isTls(const std::string& library) {
    static const std::set<std::string> tls = {"libssl",      "libcrypto",     "libgnutls", "libmbedtls",
                                              "libmbedx509", "libmbedcrypto", "libwolfssl"};
    return tls.count(stem(library)) > 0;
}

std::vector<char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Bytes after zlib's deflate at its default level (what a zip stores a file in).
double deflatedBytes(const std::vector<char>& data) {
    uLongf size = compressBound(uLong(data.size()));
    std::vector<Bytef> out(size);
    if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return -1.0;
    return double(size);
}

/// A copy of `file` without symbols, as a package carries it; empty on failure.
std::vector<char> stripped(const fs::path& file, const fs::path& scratch) {
    const std::string out = (scratch / file.filename()).string();
    const std::string in = file.string();
    std::vector<char*> args = {const_cast<char*>(NR_STRIP), const_cast<char*>("-o"),
                               const_cast<char*>(out.c_str()), const_cast<char*>(in.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, NR_STRIP, nullptr, nullptr, args.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::vector<char> data = readFile(out);
    fs::remove(out);
    return data;
}

/// The kind of asset a file in the archive is, by its top folder.
std::string kindOf(const std::string& name) {
    const std::string top = name.substr(0, name.find('/'));
    if (top == "sounds") return "audio";
    if (top == "textures" || top == "sprites") return "textures";
    if (top == "meshes") return "meshes";
    return "data";
}

bool archiveShares(const fs::path& archive, std::map<std::string, double>& kinds) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return false;
    for (const char* k : {"audio", "textures", "meshes", "data"}) kinds[k] = 0.0;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE)) continue;
        kinds[kindOf(st.name)] += double(st.comp_size);
    }
    zip_close(zip);
    return true;
}

}  // namespace

int main() {
    const fs::path executable = NR_BENCH_EXECUTABLE, archive = NR_BENCH_ARCHIVE;
    const fs::path scratch = fs::temp_directory_path() / ("nr_bench_package_" + std::to_string(getpid()));
    fs::create_directories(scratch);

    std::map<std::string, double> kinds;
    if (!archiveShares(archive, kinds)) {
        std::fprintf(stderr, "bench_package: cannot read %s\n", archive.c_str());
        return 1;
    }
    const double archiveBytes = double(fs::file_size(archive));
    const std::vector<char> exe = stripped(executable, scratch);
    if (exe.empty()) {
        std::fprintf(stderr, "bench_package: cannot strip %s with %s\n", executable.c_str(), NR_STRIP);
        return 1;
    }

    // The libraries the executable names, and the TLS library its web client is built with; the
    // desktop's own dependencies of those (X11, sound servers...) are not carried by a phone build.
    const auto needed = bench::neededLibraries(executable);
    const auto where = bench::resolvedLibraries(executable);
    if (!needed || where.empty()) {
        std::fprintf(stderr, "bench_package: cannot list the libraries of %s\n", executable.c_str());
        return 1;
    }
    std::vector<std::string> counted, tls;
    for (const std::string& lib : *needed) {
        if (suppliedByNdk(lib)) continue;
        counted.push_back(lib);
        if (stem(lib) != "libcurl" || !where.count(lib)) continue;
        for (const std::string& dep :
             bench::neededLibraries(where.at(lib)).value_or(std::vector<std::string>{}))
            if (isTls(dep)) tls.push_back(dep);
    }
    double libraries = 0.0, tlsBytes = 0.0;
    auto measure = [&](const std::string& lib, double& into) -> bool {
        const auto it = where.find(lib);
        const std::vector<char> body =
            it == where.end() ? std::vector<char>{} : stripped(it->second, scratch);
        const double deflated = body.empty() ? -1.0 : deflatedBytes(body);
        if (deflated < 0) {
            std::fprintf(stderr, "bench_package: cannot measure %s\n", lib.c_str());
            return false;
        }
        std::printf("library %s %zu stripped %.0f deflated\n", lib.c_str(), body.size(), deflated);
        into += deflated;
        return true;
    };
    for (const std::string& lib : counted)
        if (!measure(lib, libraries)) return 1;
    for (const std::string& lib : tls)
        if (!measure(lib, tlsBytes)) return 1;
    fs::remove_all(scratch);

    const double exeBytes = double(exe.size());
    bench::figure("package_audio_bytes", kinds["audio"], "bytes");
    bench::figure("package_textures_bytes", kinds["textures"], "bytes");
    bench::figure("package_meshes_bytes", kinds["meshes"], "bytes");
    bench::figure("package_data_bytes", kinds["data"], "bytes");
    bench::figure("package_archive_bytes", archiveBytes, "bytes");
    bench::figure("package_executable_bytes", exeBytes, "bytes");
    bench::figure("package_tls_bytes", tlsBytes, "bytes");
    bench::figure("package_libraries_bytes", libraries + tlsBytes, "bytes");
    bench::figure("package_archive_plus_executable_bytes", archiveBytes + exeBytes, "bytes");
    bench::figure("package_bytes", archiveBytes + exeBytes + libraries + tlsBytes, "bytes");
    return 0;
}
