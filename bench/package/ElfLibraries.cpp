/*
 * Finds an executable's shared libraries in two independent ways. One reads the ELF bytes
 * directly: the program headers lead to the dynamic segment, whose entries give name offsets and
 * the address of the string table holding the names. The other runs ldd and parses its text into a
 * map from name to path. Neither keeps state between calls.
 */
#include "bench/package/ElfLibraries.h"

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bench {
namespace {

template <typename T>
bool readAt(const std::vector<char>& file, uint64_t offset, T& out) {
    // The subtraction runs only once offset is known to be within the file, so it cannot wrap
    // around.
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    // Copying the bytes avoids forming a T pointer at an offset that may not be aligned for it.
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> neededLibraries(const std::filesystem::path& elf) {
    std::ifstream in(elf, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    // A file that cannot be opened reads as empty, so it fails here as well.
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    for (size_t i = 0; i < segments.size(); ++i)
        if (!readAt(file, header.e_phoff + i * sizeof(Elf64_Phdr), segments[i])) return std::nullopt;
    // Dynamic entries hold addresses; the loadable segments map them back to file offsets.
    auto offsetOf = [&](uint64_t address) -> std::optional<uint64_t> {
        for (const Elf64_Phdr& s : segments)
            if (s.p_type == PT_LOAD && address >= s.p_vaddr && address - s.p_vaddr < s.p_filesz)
                return s.p_offset + (address - s.p_vaddr);
        return std::nullopt;
    };
    for (const Elf64_Phdr& s : segments) {
        if (s.p_type != PT_DYNAMIC) continue;
        std::vector<uint64_t> names;
        // Names are kept as string table offsets until the loop ends, since DT_STRTAB may follow
        // the DT_NEEDED entries.
        std::optional<uint64_t> strings;
        for (uint64_t at = s.p_offset; at + sizeof(Elf64_Dyn) <= s.p_offset + s.p_filesz;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            if (!readAt(file, at, entry) || entry.d_tag == DT_NULL) break;
            if (entry.d_tag == DT_NEEDED) names.push_back(entry.d_un.d_val);
            if (entry.d_tag == DT_STRTAB) strings = offsetOf(entry.d_un.d_ptr);
        }
        if (!strings) return std::nullopt;
        std::vector<std::string> out;
        for (uint64_t n : names) {
            const uint64_t at = *strings + n;
            if (at >= file.size()) return std::nullopt;
            out.emplace_back(file.data() + at, strnlen(file.data() + at, file.size() - at));
        }
        return out;
    }
    // Without a dynamic segment, as in a static executable, the result is an empty list rather
    // than a failure.
    return std::vector<std::string>{};
}

std::map<std::string, std::filesystem::path> resolvedLibraries(const std::filesystem::path& executable) {
    std::map<std::string, std::filesystem::path> out;
    // The path goes between single quotes in a shell command, and a quote inside it would end them
    // early.
    if (executable.string().find('\'') != std::string::npos) return out;
    const std::string command = "ldd '" + executable.string() + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        // "\tlibfoo.so.1 => /usr/lib/.../libfoo.so.1 (0x...)"
        char name[1024], path[2048];
        // A "=> not found" line scans "not" as the path, so the leading slash test drops it; lines
        // without an arrow match fewer than two fields.
        if (std::sscanf(line, " %1023s => %2047s", name, path) == 2 && path[0] == '/') out[name] = path;
    }
    pclose(pipe);
    return out;
}

}  // namespace bench
