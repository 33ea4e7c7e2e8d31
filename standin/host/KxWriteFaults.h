// Test control of the stand-in host: makes the host's own file writes (library files, the output
// stream the map file is written through) fail on purpose, and counts them, so that a test can
// fail each write a job makes. Never used by the system.
#pragma once

#include "OrvexExport.h"

class HOST_API KxWriteFaults {
 public:
  enum Fault { None, ShortWrite, DiskFull, CloseFails, RenameFails };

  // The nth next write (ShortWrite, DiskFull) or commit (CloseFails, RenameFails) fails, n from 1.
  static void inject(Fault fault, int nth);
  static void reset();
  // Writes and commits the host made since the last reset.
  static int writeCount();
  static int commitCount();
};
