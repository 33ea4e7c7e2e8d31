// A directory given where components are expected: a component itself, or a library directory
// whose subdirectories are the components.
#pragma once

#include <string>
#include <vector>

class LibraryDirectory {
 public:
  // True when dir holds no symbol file (*.sym.json) and no map file (*.map) of its own but
  // subdirectories: a library of components. Anything else is taken as one component, so that
  // an empty or misnamed component is still reported as such.
  static bool isLibrary(const std::string &dir);
  // The components dir stands for: its subdirectories in byte order of their names when it is a
  // library, else dir itself. Throws ToolError "cannot read DIR: REASON" when it cannot be listed.
  static std::vector<std::string> expand(const std::string &dir);
  // The components of every given directory, in the order given.
  static std::vector<std::string> expandAll(const std::vector<std::string> &dirs);
};
