/*
 * Faults are injected by standing between SQLite and its default VFS. Opening a file through the
 * registered copy gives SQLite a wrapper whose method table first asks whether the call is to
 * fail, then forwards it to the real file stored right behind the wrapper. Only opening, reading,
 * writing and syncing can fail; the other calls go straight through. One armed fault is shared by
 * all files opened this way, so its count runs across databases and journals alike. The VFS must
 * be installed before a store is opened by its name.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace test {

namespace {

// The default value means no fault, so assigning a fresh Armed both disarms and resets the count.
struct Armed {
    bool on = false;
    FaultVfs::Call call = FaultVfs::Call::Open;
    int left = 0;
    int code = SQLITE_IOERR;
    bool tripped = false;
};
Armed armed;
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;

/// True when this call of `call` is to fail.
bool fails(FaultVfs::Call call) {
    // Calls of another kind return here and leave the countdown as it is.
    if (!armed.on || armed.call != call) return false;
    if (armed.tripped) return true;
    // With left at 3, two calls bring it to 2 and 1 and pass; the third brings it to 0 and fails.
    // From then on the tripped test above answers without counting.
    if (--armed.left > 0) return false;
    armed.tripped = true;
    return true;
}

/// Our file: the real VFS's file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands back a pointer to it, which inner() casts to the
    // whole File.
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner();
}

int xClose(sqlite3_file* f) {
    // Only the real file is closed, since the memory of both belongs to SQLite.
    return inner(f)->pMethods->xClose(inner(f));
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (fails(FaultVfs::Call::Read)) return armed.code;
    return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Fails before anything is forwarded, so the file keeps exactly what earlier writes left in
    // it.
    if (fails(FaultVfs::Call::Write)) return armed.code;
    return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (fails(FaultVfs::Call::Sync)) return armed.code;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return inner(f)->pMethods->xShmMap(inner(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}

// Memory-mapped reads would pass the read fault by: version 2 leaves them out.
const sqlite3_io_methods methods = {
    2,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    nullptr,
    nullptr,
};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    // SQLite calls xClose on any file whose method table is set, even after a failed open, so it
    // stays null until the real open succeeds.
    f->pMethods = nullptr;
    if (fails(FaultVfs::Call::Open)) return armed.code;
    File* file = reinterpret_cast<File*>(f);
    // The real VFS gets itself as its first argument and the space behind the wrapper as its file.
    const int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (rc == SQLITE_OK) f->pMethods = &methods;
    return rc;
}

}  // namespace

void FaultVfs::install() {
    // Comes before the early return, so that a repeated install also clears a fault left by an
    // earlier test.
    disarm();
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    vfs = *real;
    vfs.zName = kName;
    // SQLite allocates this many bytes per file. A wrapper of 8 bytes over a real file of 120
    // needs 128; with less, the real file would run past the end.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = xOpen;
    vfs.pNext = nullptr;
    // The 0 keeps the system's VFS as the default, so only stores that ask for this one by name
    // meet faults.
    sqlite3_vfs_register(&vfs, 0);
}

void FaultVfs::failFrom(Call call, int nth, int code) {
    // Replaces the whole state: an earlier fault is dropped and the count begins anew.
    armed = Armed{true, call, nth, code, false};
}

void FaultVfs::disarm() {
    armed = Armed{};
}

bool FaultVfs::tripped() {
    return armed.tripped;
}

std::string FaultVfs::name(Call call) {
    switch (call) {
        case Call::Open:
            return "open";
        case Call::Read:
            return "read";
        case Call::Write:
            return "write";
        case Call::Sync:
            return "sync";
    }
    return "?";
}

}  // namespace test
