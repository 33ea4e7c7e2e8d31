// The pages render --all writes beside the pictures, for a library of any size. The index,
// index.html, lists every cell in natural order ("c2" before "c10") as a card with its picture,
// loaded as it scrolls into view, and a filter box over cell, vendor and pin names; it carries one
// short data row per cell and draws the cards from them with a script on the page, a screenful at a
// time, so it opens at once however many cells there are. The tables of each cell (symbols with
// host and vendor names, registration and pins; parts) are on the cells pages, cells-N.html,
// kCellsPerPage cells each in the order they were added, which the cards link to. Everything opens
// from the disk: no server, nothing from elsewhere.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class TqCell;

class GalleryPage {
 public:
  static constexpr std::size_t kCellsPerPage = 100;
  static const char *const kIndexName;

  // The pages go into directory; libraryName and source (the library file) head them.
  GalleryPage(std::string libraryName, std::string source, std::string directory);

  // cell in the library file's form; registrations by symbol host name; picture the SVG's file
  // name beside the page, or empty with failure saying why no picture was drawn. Only the cell's
  // data row is kept; its tables go out with the cells page they fill.
  void addCell(const nlohmann::json &cell, const std::map<std::string, std::string> &registrations,
               const std::string &picture, const std::string &failure);
  // Writes the last cells page and the index. Returns why each page that could not be written
  // was not (its path and the reason); the others are written all the same.
  std::vector<std::string> finish();
  bool isIndexWritten() const { return indexWritten; }
  std::size_t getCellsPageCount() const {
    return (rows.size() + kCellsPerPage - 1) / kCellsPerPage;
  }
  std::string getIndexPath() const;

  // The registration the export writes on each symbol of the cell, by host name ("1[4]"): from
  // the function groups of the cell's part of its own name, the first group of a symbol winning.
  // Empty when the cell has no such part, as the export then writes none.
  static std::map<std::string, std::string> getRegistrations(const TqCell &cell);
  // A file name as a relative URL: every byte but letters, digits and -._~ percent-encoded.
  static std::string encodeFileName(const std::string &fileName);
  // The cells page holding the cell added as the index-th (from 0).
  static std::string getCellsPageName(std::size_t index);

 private:
  struct Entry {
    const nlohmann::json &cell;
    const std::map<std::string, std::string> &registrations;
    const std::string &picture;
    const std::string &failure;
  };
  // A cell's line in the index's data block: its name, where it was added, its picture or why it
  // has none, and the vendor and pin names that the filter looks in.
  struct Row {
    std::string name;
    std::string data;
  };

  static std::string renderEntry(const Entry &entry, std::size_t index);
  static std::string renderRow(const Entry &entry, std::size_t index);
  std::string renderIndex() const;
  std::string renderCellsPage() const;
  void writeCellsPage();
  bool writePage(const std::string &name, const std::string &html);

  std::string libraryName;
  std::string source;
  std::string directory;
  std::vector<Row> rows;
  std::string pendingSections;  // of the cells page being filled
  std::vector<std::string> failures;
  bool indexWritten = false;
};
