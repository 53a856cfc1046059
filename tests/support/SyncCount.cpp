#include "tests/support/SyncCount.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int> gSyncs{0};
std::atomic<int> gCounters{0};

/// The C library's own function of that name.
template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void counted() {
    if (gCounters.load() > 0) ++gSyncs;
}

}  // namespace

// These definitions in the executable come before the C library's for every library loaded with
// it, SQLite's included.
extern "C" {

int fsync(int fd) {
    counted();
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd) {
    counted();
    static const auto next = real<int (*)(int)>("fdatasync");
    return next(fd);
}

int syncfs(int fd) {
    counted();
    static const auto next = real<int (*)(int)>("syncfs");
    return next(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
    counted();
    static const auto next = real<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return next(fd, offset, bytes, flags);
}

int msync(void* address, size_t length, int flags) {
    counted();
    static const auto next = real<int (*)(void*, size_t, int)>("msync");
    return next(address, length, flags);
}
}

namespace test {

SyncCount::SyncCount() : start_(gSyncs.load()) {
    ++gCounters;
}

SyncCount::~SyncCount() {
    --gCounters;
}

int SyncCount::count() const {
    return gSyncs.load() - start_;
}

}  // namespace test
