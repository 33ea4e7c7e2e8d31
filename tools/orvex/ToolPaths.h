// Where the tool finds what it ships with (the stand-in vendor home, the examples) relative to its
// own executable, in the build tree and after install, and how it writes its output files.
#pragma once

#include <string>
#include <system_error>

class ToolPaths {
 public:
  // The running executable, and its directory (empty when it cannot be told).
  static std::string getExecutablePath();
  static std::string getExecutableDir();
  // The bundled stand-in vendor home: <bin>/../mgc_home in the build tree,
  // <bin>/../lib/orvex/mgc_home after install. Empty when neither holds lib/.
  static std::string findBundledHome();
  // The bundled examples: <bin>/../share/orvex/examples after install, else the source tree's.
  static std::string findBundledExamples();
  // The documentation: <bin>/../share/doc/orvex after install, else the source tree's docs/;
  // empty when neither holds cli.md.
  static std::string findDocs();

  // The operating system's reason in the tool's words: the same text on every platform for the
  // common cases, the system's own text otherwise.
  static std::string describe(const std::error_code &error);

  static bool isDirectory(const std::string &path);
  // A component path whose last element is "." or ".." made into the directory it names, so that
  // its last name is the directory's real name (the cell's); any other path as it was given.
  static std::string getComponentPath(const std::string &path);
  // Throw ToolError "cannot read <path>: <reason>" unless path is a directory (or a file) that can
  // be read; "cannot write <path>: <reason>" unless a file can be written at path (an existing
  // directory holds it and path is no directory). The reason is the operating system's.
  static void checkReadableDirectory(const std::string &path);
  static void checkReadableFile(const std::string &path);
  static void checkWritableFile(const std::string &path);
  // Makes the output directory and its parents; ToolError "cannot write <path>: <reason>".
  static void makeOutputDirectory(const std::string &path);
  static bool isFile(const std::string &path);
  // The last name of a path, trailing separators ignored ("a/74x00/" gives "74x00").
  static std::string getBaseName(const std::string &path);
  // The file name without its last extension ("libs/mylib.json" gives "mylib").
  static std::string getStem(const std::string &path);
  // dir and name with one separator between them ("a" and "b", or "a/" and "b", give "a/b").
  static std::string join(const std::string &dir, const std::string &name);
  // Whether text ends with ending ("x.map" and ".map"; ".map" itself too).
  static bool endsWith(const std::string &text, const std::string &ending);
  // Writes text to path through the safe file write, so that a failure leaves an earlier file
  // intact (a device or FIFO at path is written as it is). Throws WriteError naming the file and
  // the reason when it cannot be written.
  static void writeFileAtomically(const std::string &path, const std::string &text);
  // As writeFileAtomically, for a file of this run's own that it reads back and removes (a
  // worker's plan or results): not synced to disk.
  static void writeScratchFile(const std::string &path, const std::string &text);
  static std::string readFile(const std::string &path);
  // A fresh directory for temporary files, <temp>/<prefix>.<pid>.<n>; the caller removes it.
  // Those of the prefix whose process is gone are removed first. ToolError "cannot make the
  // scratch directory PATH: reason".
  static std::string makeTemporaryDir(const std::string &prefix);

  // Sets a variable of the process environment, seen by the loader calls of the system.
  static void setEnvironment(const char *name, const std::string &value);
  static std::string getEnvironment(const char *name);
};
