// Heap settings: glibc's allocator keeps freed large buffers for reuse.
#include "platform/sys/heap.h"

#include <malloc.h>

void KeepLargeBuffers() {
    // By default a block from 128 KB up is mapped on its own and unmapped when freed, and the freed top of
    // the heap goes back to the system: every large buffer then faults in anew. Blocks below 32 MB (the
    // allocator's largest setting) come from the heap, and up to 64 MB freed at its top stays.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // When a larger release does go back, 16 MB stay mapped at the top, so the next report or settlement
    // reuses touched pages instead of growing the heap in small steps.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
}

void GiveBackFreedMemory() {
    malloc_trim(0);
}
