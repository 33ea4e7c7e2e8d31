// The file system the library database is opened on: SQLite's own, but that its writes and
// syncs pass the host's armed file faults (KxWriteFaults), so that a test can fail any of them as
// it fails the library file's. Without an armed fault it is SQLite's own to the byte.
#pragma once

class TqStoreFileSystem {
 public:
  // Registers it once (not as the default); later calls do nothing.
  static void install();
  static const char *getName();
};
