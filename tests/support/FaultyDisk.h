#pragma once

#include <cstdint>
#include <memory>

struct sqlite3_vfs;

namespace mivo::test {

/// What the disk under SQLite does wrong.
enum class DiskFault : std::uint8_t {
    None,       ///< everything works
    Full,       ///< reads work; every write, and growing the shared-memory file, fails as on a full disk
    ReadError,  ///< every read fails with an I/O error
    CannotOpen, ///< no file can be opened at all
};

/// SQLite's default file system with faults injected, made the default for its lifetime, so
/// that code opening SQLite files (the store) meets a full or failing disk without a real one.
/// The previous default comes back on destruction; close every connection opened through it
/// first.
///
///   FaultyDisk disk(DiskFault::Full);
///   eng::KeyValueStore store(file); // opens, reads and writes through the faults
class FaultyDisk {
public:
    explicit FaultyDisk(DiskFault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// Changes the fault from now on.
    void Set(DiskFault fault) { fault_ = fault; }
    DiskFault Fault() const { return fault_; }
    /// The underlying file system the faults are laid over.
    sqlite3_vfs* Real() const { return real_; }

private:
    DiskFault fault_;
    sqlite3_vfs* real_ = nullptr;
    std::unique_ptr<sqlite3_vfs> vfs_;
};

} // namespace mivo::test
