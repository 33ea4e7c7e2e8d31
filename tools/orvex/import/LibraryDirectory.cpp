/*
 * Decides whether a directory is one component or a library of them, from the names one level deep
 * in it. A single listing gathers both facts the choice rests on: files of a component, and
 * subdirectories. The subdirectories are not looked into, so in a library each counts as a
 * component whatever it holds.
 */
#include "LibraryDirectory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ToolError.h"
#include "ToolPaths.h"

namespace fs = std::filesystem;

namespace {

bool isComponentFile(const std::string &name) {
  return ToolPaths::endsWith(name, ".sym.json") || ToolPaths::endsWith(name, ".map");
}

struct Listing {
  bool hasComponentFiles = false;
  std::vector<std::string> subdirectories;
};

Listing list(const std::string &dir) {
  Listing listing;
  std::error_code error;
  fs::directory_iterator entry(fs::u8path(dir), error);
  if (error) throw ToolError("cannot read " + dir + ": " + ToolPaths::describe(error));
  // A failed increment makes the iterator equal to the end, so the loop stops and the error is
  // thrown below it. typeError is kept apart, so that an entry whose type cannot be read does not
  // end the listing.
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code typeError;
    const std::string name = entry->path().filename().u8string();
    if (entry->is_directory(typeError)) {
      listing.subdirectories.push_back(name);
    } else if (isComponentFile(name)) {
      listing.hasComponentFiles = true;
    }
  }
  if (error) throw ToolError("cannot read " + dir + ": " + ToolPaths::describe(error));
  std::sort(listing.subdirectories.begin(), listing.subdirectories.end());
  return listing;
}

}  // namespace

bool LibraryDirectory::isLibrary(const std::string &dir) {
  const Listing listing = list(dir);
  return !listing.hasComponentFiles && !listing.subdirectories.empty();
}

std::vector<std::string> LibraryDirectory::expand(const std::string &dir) {
  const Listing listing = list(dir);
  // With only R1 and R2 as subdirectories, dir gives the two paths below it; one .map file beside
  // them makes it a single component, dir itself.
  if (listing.hasComponentFiles || listing.subdirectories.empty()) return {dir};
  std::vector<std::string> components;
  for (const std::string &name : listing.subdirectories)
    components.push_back(ToolPaths::join(dir, name));
  return components;
}

std::vector<std::string> LibraryDirectory::expandAll(const std::vector<std::string> &dirs) {
  std::vector<std::string> components;
  for (const std::string &dir : dirs) {
    for (std::string &component : expand(dir)) components.push_back(std::move(component));
  }
  return components;
}
