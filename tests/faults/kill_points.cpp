// The counting layer over SQLite's unix file system layer.
#include "kill_points.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

#include "platform/sys/files.h"

namespace {

long gPassed = 0;
long gKillAt = 0;

void Step() {
    if (++gPassed == gKillAt) kill(getpid(), SIGKILL);
}

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting;

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real; // the unix layer's file, right behind this one
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    Step();
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Step();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Counted, but not passed on: a killed process leaves its written pages to the system, so the disk sync
// matters only to a power cut, which these kills do not stand for, and it would make them slow.
int Sync(sqlite3_file*, int) {
    Step();
    return SQLITE_OK;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods kMethods = {3,        Close,     Read,      Write,        Truncate,     Sync,
                                     FileSize, Lock,      Unlock,    CheckReservedLock, FileControl, SectorSize,
                                     DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    const int rc = gReal->xOpen(gReal, name, counting->real, flags, outFlags);
    counting->base.pMethods = counting->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Step();
    return gReal->xDelete(gReal, name, syncDir);
}

} // namespace

void ArmKillPoints(long killAt) {
    if (!gReal) {
        gReal = sqlite3_vfs_find("unix");
        gCounting = *gReal;
        gCounting.zName = "kill-points";
        gCounting.szOsFile = static_cast<int>(sizeof(CountingFile)) + gReal->szOsFile;
        gCounting.pNext = nullptr;
        gCounting.xOpen = Open;
        gCounting.xDelete = Delete;
        sqlite3_vfs_register(&gCounting, 1);
    }
    gPassed = 0;
    gKillAt = killAt;
    SetFileStepHook(Step);
}

long KillPointsPassed() {
    return gPassed;
}
