#pragma once

namespace test {

/// Counts the calls that make data durable (fsync, fdatasync, sync_file_range, syncfs, msync)
/// made anywhere in this process, SQLite's included, while a counter lives. A test executable
/// that uses it takes these calls over: each is counted, then passed on to the C library.
class SyncCount {
public:
    SyncCount();
    ~SyncCount();
    SyncCount(const SyncCount&) = delete;
    SyncCount& operator=(const SyncCount&) = delete;

    /// Durable syncs since this counter began.
    int count() const;

private:
    int start_;
};

}  // namespace test
