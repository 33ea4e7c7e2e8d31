// A text file read line by line. Lines may end in LF or CR LF (a last line may have no end); the
// line end is removed. Lines of any length are read whole.
#pragma once

#include <cstddef>
#include <cstdio>

#include "KxString.h"

class HOST_API KxFileInputStream : public KxObject {
 public:
  // mode is kept for the host's callers; every mode reads bytes unchanged but for the line ends.
  explicit KxFileInputStream(const char *path, int mode = 0);
  ~KxFileInputStream() override;  // closes
  KxFileInputStream(const KxFileInputStream &) = delete;
  KxFileInputStream &operator=(const KxFileInputStream &) = delete;

  // Opens the file. When it cannot be opened: adds message "kx" 1 (path, reason) to status and
  // marks it failed; the stream then delivers no line. A read that fails later ends the lines and
  // adds message "kx" 4 (path, reason) to the same status, marked failed: the status must outlive
  // the reading. Returns status (null is allowed).
  KxStatus *open(KxStatus *status);
  bool isOpen() const { return file != nullptr; }
  // The next line into line, without its end; false (line emptied) at the end or when not open.
  bool readLine(KxString &line);
  void close();
  const KxString &getPath() const { return path; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 private:
  void failReading(const char *reason);

  KxString path;
  int fileMode;
  std::FILE *file;
  KxStatus *reportTo;  // the status open was given, for a read that fails
  char buffer[4096];
  std::size_t bufferStart;
  std::size_t bufferEnd;
};
