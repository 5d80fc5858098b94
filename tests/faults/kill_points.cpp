// The counting layer over SQLite's unix file system layer.
#include "kill_points.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

#include "platform/db/file_layer.h"
#include "platform/sys/files.h"

namespace {

long gPassed = 0;
long gKillAt = 0;

void Step() {
    if (++gPassed == gKillAt) kill(getpid(), SIGKILL);
}

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting;

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    Step();
    return PassingMethods().xWrite(f, buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Step();
    return PassingMethods().xTruncate(f, size);
}
// Counted, but not passed on: a killed process leaves its written pages to the system, so the disk sync
// matters only to a power cut, which these kills do not stand for, and it would make them slow.
int Sync(sqlite3_file*, int) {
    Step();
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods methods = PassingMethods();
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    return methods;
}();

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<LayeredFile*>(file);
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
        gCounting.szOsFile = static_cast<int>(sizeof(LayeredFile)) + gReal->szOsFile;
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
