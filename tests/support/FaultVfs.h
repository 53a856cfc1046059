#pragma once
#include <string>

namespace test {

/// An SQLite VFS over the default one that makes one kind of file call fail from its n-th call
/// on, the way a dying disk, a full one or a read-only folder fails: every later call of that
/// kind fails too. Register it once, then open stores with `SettingsStore::OpenOptions::vfs =
/// FaultVfs::kName`.
class FaultVfs {
public:
    static constexpr const char* kName = "nightrun-fault";
    enum class Call { Open, Read, Write, Sync };

    /// Registers the VFS (once per process) and clears any armed fault.
    static void install();
    /// From the `nth` call (1 = the next one) of `call` on, that call fails with `code`.
    static void failFrom(Call call, int nth, int code);
    /// No call fails any more; the counts start again.
    static void disarm();
    /// Whether the armed fault has been reached.
    static bool tripped();

    static std::string name(Call call);
};

}  // namespace test
