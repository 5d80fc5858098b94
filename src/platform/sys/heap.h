// The heap's settings for the whole run, set once at start-up by the program and by the benchmarks.
#pragma once

// Large buffers (a settlement's rows, a report's pages) stay with the heap once freed, so the next one of
// their size reuses pages already mapped instead of faulting in fresh ones from the system each time.
void KeepLargeBuffers();
// Hands the heap's free pages back to the system: after a computation that held a large book's rows, so
// the program's memory returns to what it was before.
void GiveBackFreedMemory();
