// Scratch directories under the build and whole files read and written byte for byte: what tests
// of every layer need, with nothing but the standard library. Paths are UTF-8 (u8path), as the
// programs' own are on every platform.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// An empty directory <build>/scratch/<area>/<name>, made anew.
inline std::string scratchDir(const std::string &area, const std::string &name) {
  const std::filesystem::path dir =
      std::filesystem::path(ORVEX_BUILD_DIR) / "scratch" / area / name;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  return dir.generic_string();
}

// Binary both ways, so that line ends are exactly those on disk or given.
inline std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the directories the file needs.
inline void writeFile(const std::string &path, const std::string &content) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::u8path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// The names of the entries of dir, sorted; none when dir cannot be read.
inline std::vector<std::string> namesIn(const std::string &dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::u8path(dir), ignored))
    names.push_back(entry.path().filename().generic_u8string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
