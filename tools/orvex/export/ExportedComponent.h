// The directory DIR/<cell>/ an export writes, holding the cell as it is now. A link at that name
// is replaced, never followed: the component is written into a directory of its own beside it,
// which takes the link's place once the export is whole. After a whole export, the symbol files
// (*.sym.json) and map files (*.map) the cell no longer has are removed, and nothing else the
// directory holds. A failed export removes nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

class ExportedComponent {
 public:
  ExportedComponent(const std::string &outDir, const std::string &componentName);
  // Removes a directory written beside a link that never took its place.
  ~ExportedComponent();
  ExportedComponent(const ExportedComponent &) = delete;
  ExportedComponent &operator=(const ExportedComponent &) = delete;

  // Before the export; false with error when the directory beside a link cannot be made.
  bool prepare(std::string &error);
  // The output directory the writer is given, and where it puts the component's files.
  const std::string &getWriterDir() const { return writerDir; }
  std::string getWrittenDir() const { return writerDir + "/" + name; }
  // Whether the export is written beside a link at the component's name.
  bool isStaged() const { return !staging.empty(); }
  // The component's directory as the user names it.
  std::string getPath() const { return outDir + "/" + name; }

  // After a whole export: the directory written takes the place of a link, and the files of an
  // earlier export outside keep are removed. False with error at the first that fails.
  bool finish(const std::set<std::string> &keep, std::string &error);
  // The names finish removed, in byte order.
  const std::vector<std::string> &getRemoved() const { return removed; }

  // Whether name is a file an export writes: a symbol file or a map file.
  static bool isExportFileName(const std::string &name);

 private:
  std::string outDir;
  std::string name;
  std::string writerDir;
  std::string staging;  // the directory beside a link, empty when none
  std::vector<std::string> removed;
};
