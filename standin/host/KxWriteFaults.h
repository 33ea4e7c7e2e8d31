// Test control of the stand-in host: makes the host's own file system calls (the library file's
// save, the output stream the map file is written through, the pieces a save copies from other
// files, the input stream) fail on purpose, as the system would, and counts them, so that a test
// can fail each call a job makes. Never used by the system.
#pragma once

#include "OrvexExport.h"

class HOST_API KxWriteFaults {
 public:
  // Each fails one system call with the system's own code for it: ShortWrite takes half of a write
  // and fails the write after it (file too large); DiskFull a write (no space); CloseFails and
  // FsyncFails the close and the flush to disk of a file written (input/output error);
  // RenameFails the rename over the target (permission denied); OpenFails the creation of a file
  // (permission denied); OpenReadFails the open of a file the host reads (permission denied) and
  // ReadFails a read of it (input/output error); RemoveFails the removal of a file and
  // MakeDirectoryFails the making of a directory (permission denied).
  enum Fault {
    None,
    ShortWrite,
    DiskFull,
    CloseFails,
    RenameFails,
    FsyncFails,
    OpenFails,
    OpenReadFails,
    ReadFails,
    RemoveFails,
    MakeDirectoryFails
  };

  // The nth next call of the fault's kind fails, n from 1.
  static void inject(Fault fault, int nth);
  static void reset();
  // The calls of the fault's kind the host made since the last reset.
  static int callCount(Fault fault);
  // Writes since the last reset.
  static int writeCount();
};
