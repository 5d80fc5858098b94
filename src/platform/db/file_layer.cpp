/*
 * Builds one SQLite I/O method table whose entries each forward to the same method of the real
 * file behind a LayeredFile, handing SQLite's call the real file's handle in place of the layered
 * one. Version 3 lets SQLite call the shared-memory methods and Fetch/Unfetch as well, so those
 * are forwarded too. Each forwarder needs the handle to be a LayeredFile whose real pointer is set
 * before SQLite calls any method. The table is made once and lives for the whole program.
 */
#include "platform/db/file_layer.h"

namespace {

int Close(sqlite3_file* f) {
    return RealFile(f)->pMethods->xClose(RealFile(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return RealFile(f)->pMethods->xRead(RealFile(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return RealFile(f)->pMethods->xWrite(RealFile(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealFile(f)->pMethods->xTruncate(RealFile(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return RealFile(f)->pMethods->xSync(RealFile(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealFile(f)->pMethods->xFileSize(RealFile(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealFile(f)->pMethods->xLock(RealFile(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealFile(f)->pMethods->xUnlock(RealFile(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealFile(f)->pMethods->xCheckReservedLock(RealFile(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealFile(f)->pMethods->xFileControl(RealFile(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealFile(f)->pMethods->xSectorSize(RealFile(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return RealFile(f)->pMethods->xShmMap(RealFile(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealFile(f)->pMethods->xShmLock(RealFile(f), offset, n, flags);
}
// xShmBarrier returns nothing, so there is no result to pass back.
void ShmBarrier(sqlite3_file* f) {
    RealFile(f)->pMethods->xShmBarrier(RealFile(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealFile(f)->pMethods->xShmUnmap(RealFile(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealFile(f)->pMethods->xFetch(RealFile(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return RealFile(f)->pMethods->xUnfetch(RealFile(f), offset, page);
}

} // namespace

const sqlite3_io_methods& PassingMethods() {
    // The entries are positional and must follow the struct's member order; Lock and Unlock share
    // one signature, so swapping them would still compile.
    static const sqlite3_io_methods methods = {
        3,       Close,         Read,     Write,      Truncate,   Sync,     FileSize,
        Lock,    Unlock,        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics,
        ShmMap,  ShmLock,       ShmBarrier, ShmUnmap, Fetch,      Unfetch};
    return methods;
}
