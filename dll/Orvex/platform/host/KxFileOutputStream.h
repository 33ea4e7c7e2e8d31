// A text file written line by line; every line ends in a single LF on every platform.
#pragma once

#include <cstdio>

#include "KxString.h"

class HOST_API KxFileOutputStream : public KxObject {
 public:
  // File modes: 0 creates or empties the file, Append adds at its end.
  enum Mode { Truncate = 0, Append = 1 };

  KxFileOutputStream(const char *path, int mode = Truncate);
  ~KxFileOutputStream() override;  // closes
  KxFileOutputStream(const KxFileOutputStream &) = delete;
  KxFileOutputStream &operator=(const KxFileOutputStream &) = delete;

  // Opens the file (not its directory). When it cannot be opened: adds message "kx" 2 (path,
  // reason) to status and marks it failed; later writes then do nothing and answer false.
  // Returns status (null is allowed).
  KxStatus *open(KxStatus *status);
  bool isOpen() const { return file != nullptr; }
  // Writes line and a LF; false when not open or the write failed.
  bool writeLine(const KxString &line);
  // Writes text as it is.
  bool write(const char *text);
  // Flushes and closes; false when a write or the flush failed. Closing twice is harmless.
  bool close();
  const KxString &getPath() const { return path; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  KxString path;
  int fileMode;
  std::FILE *file;
  bool writeFailed;
};
