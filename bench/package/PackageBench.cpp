// What the phone's package carries: the deflated resource archive, the stripped executable and the
// deflated shared libraries it links that the NDK does not supply. Prints each share, the archive
// by kind of asset, and each counted library on a line of its own.
//
// The libraries are measured as the phone carries them: the arm64 builds from Debian's packages
// of the libraries this executable links, with mbedTLS (the TLS library the phone's libcurl is
// built on) in place of the desktop's. The desktop's own files of the same libraries, its TLS
// library among them, are measured too and printed as figures of their own, which the package's
// total does not include. The executable is this machine's (x86-64) build of the game.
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

/// Runs `args` (a program looked up on the PATH, then its arguments) and waits; true when it
/// exited with 0.
bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A copy of `file` without symbols, as a package carries it; empty on failure. This machine's
/// strip reads another machine's ELF files (the arm64 libraries) as generic little-endian ones.
std::vector<char> stripped(const fs::path& file, const fs::path& scratch, bool foreign = false) {
    const std::string out = (scratch / file.filename()).string();
    const std::vector<std::string> args =
        foreign ? std::vector<std::string>{NR_STRIP, "-I", "elf64-little", "-o", out, file.string()}
                : std::vector<std::string>{NR_STRIP, "-o", out, file.string()};
    if (!run(args)) return {};
    std::vector<char> data = readFile(out);
    fs::remove(out);
    return data;
}

/// The files of mbedTLS's three libraries in `folder`, one each: the real files, not the links
/// to them.
std::vector<std::string> phoneTls(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const char* library : {"libmbedtls", "libmbedx509", "libmbedcrypto"})
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (stem(entry.path().filename().string()) == library && entry.is_regular_file() &&
                !entry.is_symlink())
                found.push_back(entry.path().filename().string());
    return found;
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
    std::vector<std::string> counted, desktopTls;
    for (const std::string& lib : *needed) {
        if (suppliedByNdk(lib)) continue;
        if (!where.count(lib)) {
            std::fprintf(stderr, "bench_package: the loader does not find %s\n", lib.c_str());
            return 1;
        }
        counted.push_back(lib);
        if (stem(lib) != "libcurl") continue;
        for (const std::string& dep :
             bench::neededLibraries(where.at(lib)).value_or(std::vector<std::string>{}))
            if (isTls(dep) && where.count(dep)) desktopTls.push_back(dep);
    }

    // The phone carries the arm64 builds of the same libraries, and its libcurl is built on mbedTLS
    // rather than the desktop's TLS library: both come from Debian's arm64 packages, fetched
    // beside the build (scripts/phone-libraries.sh) and measured as files, never installed.
    std::vector<std::string> fetch = {"bash", NR_BENCH_PHONE_LIBRARIES_SCRIPT, NR_BENCH_PHONE_LIBRARIES};
    for (const std::string& lib : counted) fetch.push_back(where.at(lib).string());
    if (!run(fetch)) {
        std::fprintf(stderr, "bench_package: cannot fetch the arm64 libraries with %s\n",
                     NR_BENCH_PHONE_LIBRARIES_SCRIPT);
        return 1;
    }
    const fs::path phoneRoot = fs::path(NR_BENCH_PHONE_LIBRARIES) / "root" / "usr/lib/aarch64-linux-gnu";
    {
        // Which Debian packages the arm64 files came from.
        std::ifstream packages(fs::path(NR_BENCH_PHONE_LIBRARIES) / "packages.txt");
        for (std::string line; std::getline(packages, line);) std::printf("arm64 package %s\n", line.c_str());
    }

    auto measure = [&](const std::string& label, const fs::path& file, bool arm64, double& into) -> bool {
        const std::vector<char> body =
            fs::is_regular_file(file) ? stripped(file, scratch, arm64) : std::vector<char>{};
        const double deflated = body.empty() ? -1.0 : deflatedBytes(body);
        if (deflated < 0) {
            std::fprintf(stderr, "bench_package: cannot measure %s (%s)\n", label.c_str(), file.c_str());
            return false;
        }
        std::printf("library %s %zu stripped %.0f deflated\n", label.c_str(), body.size(), deflated);
        into += deflated;
        return true;
    };
    double libraries = 0.0, tlsBytes = 0.0, desktopLibraries = 0.0, desktopTlsBytes = 0.0;
    for (const std::string& lib : counted)
        if (!measure(lib + " (arm64)", phoneRoot / lib, true, libraries)) return 1;
    const std::vector<std::string> tls = phoneTls(phoneRoot);
    if (tls.size() != 3) {
        std::fprintf(stderr, "bench_package: mbedTLS's three libraries are not all in %s\n",
                     phoneRoot.c_str());
        return 1;
    }
    for (const std::string& lib : tls)
        if (!measure(lib + " (arm64, the phone's TLS)", phoneRoot / lib, true, tlsBytes)) return 1;
    for (const std::string& lib : counted)
        if (!measure(lib + " (desktop)", where.at(lib), false, desktopLibraries)) return 1;
    for (const std::string& lib : desktopTls)
        if (!measure(lib + " (desktop, the desktop's TLS)", where.at(lib), false, desktopTlsBytes)) return 1;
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
    bench::figure("package_desktop_tls_bytes", desktopTlsBytes, "bytes");
    bench::figure("package_desktop_libraries_bytes", desktopLibraries + desktopTlsBytes, "bytes");
    bench::figure("package_archive_plus_executable_bytes", archiveBytes + exeBytes, "bytes");
    bench::figure("package_bytes", archiveBytes + exeBytes + libraries + tlsBytes, "bytes");
    return 0;
}
