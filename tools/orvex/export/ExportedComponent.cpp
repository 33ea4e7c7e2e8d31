#include "ExportedComponent.h"

#include <algorithm>

#include "DirectoryFiles.h"
#include "ScratchDirectory.h"
#include "ToolPaths.h"

ExportedComponent::ExportedComponent(const std::string &out, const std::string &componentName)
    : outDir(out), name(componentName), writerDir(out) {}

ExportedComponent::~ExportedComponent() {
  if (staging.empty()) return;
  std::string ignored;
  DirectoryFiles::removeTree(staging, ignored);
}

bool ExportedComponent::isExportFileName(const std::string &file) {
  // A name that is the ending alone names no symbol or part.
  return (file != ".sym.json" && ToolPaths::endsWith(file, ".sym.json")) ||
         (file != ".map" && ToolPaths::endsWith(file, ".map"));
}

bool ExportedComponent::prepare(std::string &error) {
  if (DirectoryFiles::kindOf(getPath()) != DirectoryFiles::Kind::Link) return true;
  // Named after this process, so that one a killed export left is removed by a later one.
  if (!ScratchDirectory::make(outDir, "." + name + ".orvex-export", staging, error)) {
    staging.clear();
    return false;
  }
  // Made here, so that a cell without a file to write still replaces the link.
  int code = 0;
  if (!DirectoryFiles::makeDirectory(staging + "/" + name, code, error)) return false;
  writerDir = staging;
  return true;
}

bool ExportedComponent::finish(const std::set<std::string> &keep, std::string &error) {
  removed.clear();
  if (!staging.empty()) {
    // A fresh directory holds only what this export wrote: nothing to remove.
    if (!DirectoryFiles::replaceLink(getWrittenDir(), getPath(), error)) return false;
    std::string ignored;
    DirectoryFiles::removeTree(staging, ignored);
    staging.clear();
    writerDir = outDir;
    return true;
  }
  // A cell without a file to write leaves no directory, and none to clear.
  if (DirectoryFiles::kindOf(getPath()) == DirectoryFiles::Kind::Missing) return true;
  std::vector<std::string> names;
  if (!DirectoryFiles::list(getPath(), names, error)) return false;
  std::sort(names.begin(), names.end());
  for (const std::string &file : names) {
    if (!isExportFileName(file) || keep.count(file) != 0) continue;
    // Files and links to them; a directory of such a name is no file of an export.
    const std::string path = getPath() + "/" + file;
    const DirectoryFiles::Kind kind = DirectoryFiles::kindOf(path);
    if (kind != DirectoryFiles::Kind::File && kind != DirectoryFiles::Kind::Link) continue;
    if (!DirectoryFiles::removeFile(path, error)) return false;
    removed.push_back(file);
  }
  return true;
}
