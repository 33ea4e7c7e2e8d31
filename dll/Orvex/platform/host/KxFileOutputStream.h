// A text file written line by line; every line ends in a single LF on every platform. The lines
// go to a temporary beside the file, which replaces the file only when it is closed with every
// write done: until then, and after any failure, the file stays as it was.
#pragma once

#include <string>

#include "KxString.h"

class KxStatus;
class SafeFileWriter;

class HOST_API KxFileOutputStream : public KxObject {
 public:
  // File modes: 0 replaces the file, Append writes it anew with its earlier content first.
  enum Mode { Truncate = 0, Append = 1 };

  KxFileOutputStream(const char *path, int mode = Truncate);
  ~KxFileOutputStream() override;  // closes
  KxFileOutputStream(const KxFileOutputStream &) = delete;
  KxFileOutputStream &operator=(const KxFileOutputStream &) = delete;

  // Opens the file (not its directory). When it cannot be opened: adds message "kx" 2 (path,
  // reason) to status and marks it failed; later writes then do nothing and answer false.
  // Returns status (null is allowed).
  KxStatus *open(KxStatus *status);
  bool isOpen() const { return writer != nullptr; }
  // Writes line and a LF; false when not open or a write failed.
  bool writeLine(const KxString &line);
  // Writes text as it is.
  bool write(const char *text);
  // Writes what is left and puts the file in place; false when the open, a write or that failed,
  // the file then as it was. Closing twice is harmless.
  bool close();
  // The same, and a failure adds message "kx" 3 (path, reason) to status and marks it failed.
  KxStatus *close(KxStatus *status);
  // Drops what was written: the file stays as it was.
  void discard();
  // Whether the open, a write or the close failed, and the operating system's reason.
  bool failed() const { return !failure.isEmpty(); }
  const KxString &getFailure() const { return failure; }
  const KxString &getPath() const { return path; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  bool flush();
  void fail(const std::string &reason);

  KxString path;
  int fileMode;
  SafeFileWriter *writer;
  std::string pending;  // written in blocks, not a system call per line
  KxString failure;
};
