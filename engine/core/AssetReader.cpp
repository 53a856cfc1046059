/*
 * Serves asset bytes as SDL streams, either straight from a folder or unpacked from a zip archive
 * into memory. Both readers normalize the relative path first and report failure as a Result, so
 * an unusable path counts as absent. forRoot fills a process-wide table of readers, and the
 * full-path calls search it through mountOf before trying the plain file system. One mutex guards
 * that table, and each archive has another for its libzip handle.
 */
#include "engine/core/AssetReader.h"

#include <SDL.h>
#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Maps a relative path to a file below a folder. exists and open both go through file(), so they
// accept and refuse the same paths.
class FolderReader final : public AssetReader {
public:
    explicit FolderReader(fs::path root) : AssetReader(std::move(root)) {
        std::error_code ec;
        // Resolved once here, because file() compares it with targets whose links are also
        // resolved; a root that is itself a link would otherwise not match them.
        canonicalRoot_ = fs::weakly_canonical(this->root(), ec);
    }

    bool exists(std::string_view path) const override { return bool(file(path)); }

    Result<SDL_RWops*> open(std::string_view path) const override {
        auto found = file(path);
        if (!found) return Result<SDL_RWops*>::failure(found.error());
        SDL_RWops* ops = SDL_RWFromFile(found.value().c_str(), "rb");
        if (!ops)
            return Result<SDL_RWops*>::failure(
                fmt::format("{}: cannot open: {}", found.value(), SDL_GetError()));
        return ops;
    }

private:
    Result<std::string> file(std::string_view path) const {
        using R = Result<std::string>;
        auto norm = Resources::normalize(path);
        if (!norm) return R::failure(norm.error());
        const fs::path p = root() / norm.value();
        std::error_code ec;
        if (!fs::is_regular_file(p, ec))
            return R::failure(fmt::format("{}: no such file under {}", norm.value(), root().string()));
        // A link inside the root must not lead out of it either.
        const fs::path real = fs::weakly_canonical(p, ec);
        // Compares whole path components, not characters: with root /data/res, a target
        // /data/res2/a stops at res against res2 and is refused, while /data/res/a consumes the
        // whole root and passes.
        auto [rootEnd, ignored] =
            std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
        if (ec || rootEnd != canonicalRoot_.end())
            return R::failure(fmt::format("{}: refused, it leads out of the resource root", p.string()));
        return p.string();
    }

    fs::path canonicalRoot_;
};

/// libzip reads the archive through an SDL stream, so that on Android the archive is read where
/// SDL finds it (inside the APK's assets).
zip_int64_t rwSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* ops = static_cast<SDL_RWops*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            return SDL_RWseek(ops, 0, RW_SEEK_SET) < 0 ? -1 : 0;
        case ZIP_SOURCE_READ:
            return zip_int64_t(SDL_RWread(ops, data, 1, len));
        case ZIP_SOURCE_CLOSE:
            // The stream stays open, because libzip can open the source again, which rewinds it;
            // ZIP_SOURCE_FREE is what closes it.
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            const Sint64 size = SDL_RWsize(ops);
            if (size < 0) return -1;
            st->size = zip_uint64_t(size);
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(nullptr, data, len);
        case ZIP_SOURCE_SEEK: {
            auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, nullptr);
            if (!args) return -1;
            const int whence = args->whence == SEEK_SET   ? RW_SEEK_SET
                               : args->whence == SEEK_CUR ? RW_SEEK_CUR
                                                          : RW_SEEK_END;
            return SDL_RWseek(ops, args->offset, whence) < 0 ? -1 : 0;
        }
        case ZIP_SOURCE_TELL:
            return SDL_RWtell(ops);
        case ZIP_SOURCE_FREE:
            SDL_RWclose(ops);
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_SEEK,
                                                  ZIP_SOURCE_TELL, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
        default:
            return -1;
    }
}

/// A stream over bytes it owns.
SDL_RWops* ownedMemoryStream(std::string bytes) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return nullptr;
    auto* held = new std::string(std::move(bytes));
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = held;
    ops->hidden.unknown.data2 = nullptr;  // the position, as an offset
    ops->size = [](SDL_RWops* c) -> Sint64 {
        return Sint64(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    ops->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        const auto size = Sint64(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        const auto here = Sint64(reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2));
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? here : size;
        // Seeks past either end are clamped, not refused: in 10 bytes, +5 from offset 8 gives 10.
        // read relies on the position not exceeding the size, or its subtraction would wrap.
        const Sint64 to = std::clamp<Sint64>(base + offset, 0, size);
        c->hidden.unknown.data2 = reinterpret_cast<void*>(std::uintptr_t(to));
        return to;
    };
    ops->read = [](SDL_RWops* c, void* out, size_t size, size_t count) -> size_t {
        const auto* bytes = static_cast<std::string*>(c->hidden.unknown.data1);
        const auto here = size_t(reinterpret_cast<std::uintptr_t>(c->hidden.unknown.data2));
        if (size == 0) return 0;
        // Only whole items are copied: with 10 bytes left and items of 4, at most 2 are read and
        // the position moves by 8.
        const size_t n = std::min(count, (bytes->size() - here) / size);
        std::memcpy(out, bytes->data() + here, n * size);
        c->hidden.unknown.data2 = reinterpret_cast<void*>(std::uintptr_t(here + n * size));
        return n;
    };
    ops->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    ops->close = [](SDL_RWops* c) -> int {
        delete static_cast<std::string*>(c->hidden.unknown.data1);
        SDL_FreeRW(c);
        return 0;
    };
    return ops;
}

// Reads entries of a zip archive. A failed opening is kept as a message, which entry() returns for
// every lookup, instead of being thrown from the constructor. Lookups and reads lock mutex_, since
// one libzip handle must not be used by two threads at once.
class ArchiveReader final : public AssetReader {
public:
    explicit ArchiveReader(fs::path file) : AssetReader(std::move(file)) {
        SDL_RWops* ops = SDL_RWFromFile(root().c_str(), "rb");
        if (!ops) {
            problem_ = fmt::format("{}: cannot open the archive: {}", root().string(), SDL_GetError());
            return;
        }
        zip_error_t error;
        zip_error_init(&error);
        // Once this succeeds the source owns ops and closes it through ZIP_SOURCE_FREE; only when
        // creation fails must ops be closed by hand.
        zip_source_t* source = zip_source_function_create(rwSource, ops, &error);
        if (!source) {
            SDL_RWclose(ops);
        } else if (!(archive_ = zip_open_from_source(source, ZIP_RDONLY, &error))) {
            // zip_open_from_source takes the source over only on success, so a failed opening has
            // to release it.
            zip_source_free(source);
        }
        if (!archive_)
            problem_ = fmt::format("{}: not a zip archive: {}", root().string(), zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    ~ArchiveReader() override {
        if (archive_) zip_discard(archive_);
    }

    bool exists(std::string_view path) const override { return bool(entry(path)); }

    Result<SDL_RWops*> open(std::string_view path) const override {
        using R = Result<SDL_RWops*>;
        // entry() locks mutex_ and releases it before returning, so it must be called before the
        // lock below; the mutex is not recursive.
        auto index = entry(path);
        if (!index) return R::failure(index.error());
        const std::scoped_lock lock(mutex_);
        zip_stat_t st;
        zip_file_t* f = nullptr;
        if (zip_stat_index(archive_, index.value(), 0, &st) != 0 ||
            !(f = zip_fopen_index(archive_, index.value(), 0)))
            return R::failure(
                fmt::format("{}/{}: cannot be read: {}", root().string(), path, zip_strerror(archive_)));
        // The entry is unpacked whole, so the stream stays usable without the archive or its lock.
        std::string bytes(size_t(st.size), '\0');
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        if (got < 0 || zip_uint64_t(got) != st.size)
            return R::failure(fmt::format("{}/{}: the archive's entry is damaged", root().string(), path));
        SDL_RWops* ops = ownedMemoryStream(std::move(bytes));
        if (!ops) return R::failure(fmt::format("{}/{}: {}", root().string(), path, SDL_GetError()));
        return ops;
    }

private:
    Result<zip_uint64_t> entry(std::string_view path) const {
        using R = Result<zip_uint64_t>;
        if (!archive_) return R::failure(problem_);
        auto norm = Resources::normalize(path);
        if (!norm) return R::failure(norm.error());
        const std::scoped_lock lock(mutex_);
        const zip_int64_t index = zip_name_locate(archive_, norm.value().c_str(), ZIP_FL_ENC_RAW);
        if (index < 0)
            return R::failure(fmt::format("{}: no such file in {}", norm.value(), root().string()));
        return zip_uint64_t(index);
    }

    zip_t* archive_ = nullptr;
    std::string problem_;
    mutable std::mutex mutex_;
};

std::mutex& mountMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<AssetReader>>& mounts() {
    static std::map<std::string, std::shared_ptr<AssetReader>> m;
    return m;
}

}  // namespace

std::shared_ptr<AssetReader> AssetReader::forRoot(const fs::path& root) {
    // Normalizing makes assets/./ui and assets/ui share one reader.
    const std::string key = root.lexically_normal().string();
    // Held while the reader is built, so two threads asking for the same root do not open it
    // twice.
    const std::scoped_lock lock(mountMutex());
    auto& slot = mounts()[key];
    if (!slot) {
        if (root.extension() == ".zip")
            slot = std::make_shared<ArchiveReader>(root);
        else
            slot = std::make_shared<FolderReader>(root);
    }
    return slot;
}

namespace {

/// The opened reader whose root holds `file`, the longest such root, with the path inside it.
std::pair<std::shared_ptr<AssetReader>, std::string> mountOf(const fs::path& file) {
    const fs::path normal = file.lexically_normal();
    std::pair<std::shared_ptr<AssetReader>, std::string> best;
    size_t bestLength = 0;
    const std::scoped_lock lock(mountMutex());
    for (const auto& [key, reader] : mounts()) {
        const fs::path relative = normal.lexically_relative(fs::path(key));
        // Skips roots that do not hold the file: an empty result means the paths cannot be
        // related, such as absolute against relative, a leading ".." means outside, and "." means
        // the file is the root itself.
        if (relative.empty() || *relative.begin() == ".." || relative == ".") continue;
        // With roots assets and assets/ui, the file assets/ui/a.png matches both; the keys are 6
        // and 9 characters long, so the second wins, with a.png as the rest.
        if (!best.first || key.size() > bestLength) {
            best = {reader, relative.generic_string()};
            bestLength = key.size();
        }
    }
    return best;
}

}  // namespace

Result<SDL_RWops*> AssetReader::openPath(const fs::path& file) {
    // Once a reader holds the path its answer is final, with no fallback to a plain file. The
    // table lock is already released here, so a slow read does not hold up other lookups.
    if (auto [reader, rest] = mountOf(file); reader) return reader->open(rest);
    SDL_RWops* ops = SDL_RWFromFile(file.c_str(), "rb");
    if (!ops)
        return Result<SDL_RWops*>::failure(fmt::format("{}: cannot open: {}", file.string(), SDL_GetError()));
    return ops;
}

bool AssetReader::existsPath(const fs::path& file) {
    if (auto [reader, rest] = mountOf(file); reader) return reader->exists(rest);
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

Result<std::string> AssetReader::readPath(const fs::path& file) {
    auto ops = openPath(file);
    if (!ops) return Result<std::string>::failure(ops.error());
    return readAllAndClose(ops.value(), file.string());
}

Result<std::string> AssetReader::read(std::string_view path) const {
    auto ops = open(path);
    if (!ops) return Result<std::string>::failure(ops.error());
    return readAllAndClose(ops.value(), path);
}

Result<std::string> readAllAndClose(SDL_RWops* ops, std::string_view name) {
    std::string out;
    // Negative when the stream cannot tell its size; the length check at the end is then skipped.
    // The stream must stand at its start, or fewer bytes than size would be read.
    const Sint64 size = SDL_RWsize(ops);
    if (size > 0) out.reserve(size_t(size));
    char buffer[16384];
    for (;;) {
        // SDL returns 0 both at the end and on an error, so the total is checked after the loop.
        // For 20000 bytes the reads give 16384, 3616 and 0.
        const size_t n = SDL_RWread(ops, buffer, 1, sizeof buffer);
        if (n == 0) break;
        out.append(buffer, n);
    }
    SDL_RWclose(ops);
    if (size >= 0 && out.size() != size_t(size))
        return Result<std::string>::failure(fmt::format("{}: read stopped early", name));
    return out;
}

}  // namespace engine
