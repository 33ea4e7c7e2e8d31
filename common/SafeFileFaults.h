// Test control: makes the safe writes of this module fail on purpose, to show that every writer
// reports the failure and keeps the earlier file. Each module that links the common unit has its
// own; the host stand-in exports its copy to the tests.
#pragma once

namespace SafeFileFaults {

enum class Fault { None, ShortWrite, DiskFull, CloseFails, RenameFails };

// The nth next write (ShortWrite, DiskFull) or commit (CloseFails, RenameFails) fails, n from 1.
void inject(Fault fault, int nth);
void reset();
// Writes and commits made since the last reset, to find each place a job writes.
int writeCount();
int commitCount();

// Asked by the writer at each write and each commit: counts it and answers the fault to act out
// there, None unless one was injected for it.
Fault atWrite();
Fault atCommit();

}  // namespace SafeFileFaults
