// The operations on directories and their names that the safe write does not make: looking at a
// name without following a link, listing, removing a file or a tree, making a directory, moving
// one into place. Every system call the tool makes on its outputs' directories and its scratch
// directories goes through here, each failure with the path and the system's reason.
#pragma once

#include <string>
#include <vector>

class DirectoryFiles {
 public:
  enum class Kind { Missing, File, Directory, Link, Other };

  // What stands at path itself: a link is Link, whatever it names (POSIX lstat).
  static Kind kindOf(const std::string &path);
  // The names in dir, without "." and ".."; false with error "cannot read DIR: reason".
  static bool list(const std::string &dir, std::vector<std::string> &names, std::string &error);
  // Removes a file, or a link itself, never what it names; error "cannot remove PATH: reason".
  static bool removeFile(const std::string &path, std::string &error);
  // Removes a directory and everything under it; links in it are removed, not followed. A
  // missing path is no error.
  static bool removeTree(const std::string &path, std::string &error);
  // Makes a directory where nothing stands (never an existing one); code is the system's error
  // (EEXIST when the name is taken), error "cannot make directory PATH: reason".
  static bool makeDirectory(const std::string &path, int &code, std::string &error);
  // Puts the directory from in the place of the link at to, which is removed; on a failure the
  // link is made again as it was. Error "cannot replace the link TO: reason".
  static bool replaceLink(const std::string &from, const std::string &to, std::string &error);
};
