// File-system tests and path texts. Paths use "/" or "\" alike; results use "/".
#pragma once

#include "KxString.h"

class HOST_API KxFile : public KxObject {
 public:
  // Modes of access, as the POSIX call: combine with |.
  enum AccessMode { Exists = 0, Executable = 1, Writable = 2, Readable = 4 };

  // 0 when path exists and allows mode, else -1 (like POSIX access). A null or empty path: -1.
  static int access(const char *path, int mode);
  // Makes one directory (not its parents): 0, or -1 (it exists already, or cannot be made).
  static int mkdir(const char *path);
  // Makes the directory and every missing parent: 0 when it exists afterwards, else -1.
  static int mkdirs(const char *path);
  // Removes an empty directory: 0 or -1.
  static int rmdir(const char *path);
  // Removes a file: 0 or -1.
  static int remove(const char *path);
  static bool exists(const char *path) { return access(path, Exists) == 0; }
  static bool isDirectory(const char *path);

  // The directory levels steps up from path: levels 1 gives the directory that holds path's last
  // name ("a/b/c.map" gives "a/b"). Trailing separators are ignored; the root stays the root
  // ("/x" gives "/"); a bare name, or more levels than the path has, gives "". levels below 1 give
  // the path itself, standardized.
  static KxString getParentDir(const char *path, int levels = 1);
  // The last name of path ("a/b/c.map" gives "c.map"); trailing separators are ignored.
  static KxString getFileName(const char *path);
  // Normalises path in place and returns it: "\" becomes "/", repeated separators become one,
  // "." names go, "name/.." pairs go (a leading ".." stays), a trailing separator goes except on
  // a root ("/", "C:/"). An empty path stays empty; a path that reduces to nothing becomes ".".
  static KxString &standardizePath(KxString &path);
  // a and b joined with one "/" between them; an empty a gives b.
  static KxString joinPath(const char *a, const char *b);

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
};
