// The page render --all writes beside the pictures: every cell of a library with its picture, its
// symbols (host and vendor names, registration, pins) and its parts, one self-contained HTML file
// that a browser opens from the disk. A small script on the page counts the pictures that loaded.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class TqCell;

class GalleryPage {
 public:
  // libraryName and source (the library file) head the page.
  GalleryPage(std::string libraryName, std::string source);

  // cell in the library file's form; registrations by symbol host name; picture the SVG's file
  // name beside the page, or empty with failure saying why no picture was drawn.
  void addCell(const nlohmann::json &cell, const std::map<std::string, std::string> &registrations,
               const std::string &picture, const std::string &failure);
  std::string render() const;

  // The registration the export writes on each symbol of the cell, by host name ("1[4]"): from
  // the function groups of the cell's part of its own name, the first group of a symbol winning.
  // Empty when the cell has no such part, as the export then writes none.
  static std::map<std::string, std::string> getRegistrations(const TqCell &cell);
  // A file name as a relative URL: every byte but letters, digits and -._~ percent-encoded.
  static std::string encodeFileName(const std::string &fileName);

 private:
  struct Entry {
    nlohmann::json cell;
    std::map<std::string, std::string> registrations;
    std::string picture;
    std::string failure;
  };

  // A cell as the page shows it: its name for the index, its section of the page.
  struct Shown {
    std::string name;
    std::string html;
  };

  static std::string renderEntry(const Entry &entry, std::size_t index);

  std::string libraryName;
  std::string source;
  std::vector<Shown> entries;
};
