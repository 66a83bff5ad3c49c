/*
 * Lays a thin SQLite file system over the default one and makes chosen operations fail. The
 * constructor copies the default sqlite3_vfs, puts its own Open into the copy and registers that
 * as the default; Open then gives each file a method table that forwards to the real file. Open,
 * Read, Write and ShmMap ask for the fault on every call, so a change through Set also reaches
 * files already open. They find it through the shared pointer `active`, so only one FaultyDisk may
 * be alive at a time.
 */
#include "tests/support/FaultyDisk.h"

#include <sqlite3.h>

namespace mivo::test {

namespace {

// SQLite calls plain functions that carry no object of ours, so they reach the current FaultyDisk
// through this pointer.
const FaultyDisk* active = nullptr;

DiskFault Fault() {
    return active != nullptr ? active->Fault() : DiskFault::None;
}

// Our file: the methods below, followed in the same allocation by the real file they forward to.
struct FaultyFile {
    // Must stay the first member: SQLite passes a sqlite3_file*, and the casts to FaultyFile* need
    // both to share one address.
    sqlite3_file base;
    sqlite3_file* real;
};

// Rounds the size up to a multiple of 8 to keep the real file behind it aligned: 16 stays 16,
// while 20 would become 24.
constexpr int RealOffset = (sizeof(FaultyFile) + 7) / 8 * 8;

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (Fault() == DiskFault::ReadError)
        return SQLITE_IOERR_READ;
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Returns before the real write, so the file keeps its old content.
    if (Fault() == DiskFault::Full)
        return SQLITE_FULL;
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
// With `extend` 0 SQLite only asks for a region that already exists, so that call goes through
// even under Full.
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
    // Growing the shared-memory file takes disk blocks like any write.
    if (extend != 0 && Fault() == DiskFault::Full)
        return SQLITE_IOERR_SHMSIZE;
    return Real(file)->pMethods->xShmMap(Real(file), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The leading 3 is the interface version, which tells SQLite that the shared-memory methods and
// Fetch and Unfetch are present. The entries are positional and must keep the order of
// sqlite3_io_methods.
const sqlite3_io_methods Methods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // Cleared first, so that the early return leaves SQLite a file without methods, which it does
    // not try to close.
    faulty->base.pMethods = nullptr;
    if (Fault() == DiskFault::CannotOpen)
        return SQLITE_CANTOPEN;
    // This space exists because the constructor adds the same RealOffset to szOsFile, the size
    // SQLite allocates for each file.
    faulty->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealOffset);
    sqlite3_vfs* underlying = active->Real();
    const int rc = underlying->xOpen(underlying, name, faulty->real, flags, outFlags);
    // SQLite closes a file whose methods are set even when opening failed; ours follow the
    // real file's.
    if (faulty->real->pMethods != nullptr)
        faulty->base.pMethods = &Methods;
    return rc;
}

} // namespace

FaultyDisk::FaultyDisk(DiskFault fault) : fault_(fault), real_(sqlite3_vfs_find(nullptr)) {
    // Copying the whole struct keeps the real functions for deleting, paths, time and the rest;
    // only the fields set below differ.
    vfs_ = std::make_unique<sqlite3_vfs>(*real_);
    vfs_->zName = "mivo-faulty-disk";
    vfs_->pNext = nullptr;
    vfs_->szOsFile = RealOffset + real_->szOsFile;
    vfs_->xOpen = Open;
    // Must precede any open through the new default, because Open takes the real file system from
    // `active`.
    active = this;
    sqlite3_vfs_register(vfs_.get(), 1);
}

FaultyDisk::~FaultyDisk() {
    // The real file system is the default again before the copy leaves SQLite's list. vfs_ is
    // freed only after this body, so the list does not point at freed memory.
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(vfs_.get());
    active = nullptr;
}

} // namespace mivo::test
