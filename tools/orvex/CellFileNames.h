// The one rule for the names of the files a cell gets: its component directory (export) and its
// picture (render) are named after it, and judged as the names they are. A library moves between
// systems, so the rule is the same on every platform: a name is judged as Windows would hold it,
// and two names are compared as a file system that ignores case and drops trailing dots and blanks
// (Windows; macOS ignores case) would compare them. Two cells that would meet in one name are
// refused together, naming each other, so that neither overwrites the other and nothing is renamed
// behind the user's back.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CellFileNames {
 public:
  // How far a fault reaches: no fault, no file name anywhere (it would name the output directory,
  // the one above it, or a file under another directory), or a name Windows alone refuses.
  enum class Reach { None, Everywhere, Windows };
  struct Fault {
    Reach reach = Reach::None;
    // Why, naming the file name: "\"aux\" is a reserved name on Windows (the device AUX)".
    std::string reason;
  };

  // The name a cell's files are named after: the cell's name with each '/' as '_', as the export
  // spells its directory.
  static std::string spell(const std::string &cellName);
  // The first fault of a file name, in the order: no name anywhere, reserved device name,
  // character Windows refuses, control character, trailing dot or blank.
  static Fault judge(const std::string &fileName);
  // Whether the fault refuses the name on the platform the tool runs on: every fault on Windows,
  // only those that reach everywhere elsewhere (the others are warnings there).
  static bool isRefusedHere(const Fault &fault);
  // The form in which two names are one file on Windows: trailing dots and blanks dropped and
  // letters folded to one case (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic).
  static std::string getMeetingKey(const std::string &fileName);
  // The name as a message shows it: control characters as \xNN.
  static std::string show(const std::string &name);

  // kind names the things of the set in a meeting's description: "cells", or "symbols" for the
  // symbol files of one component.
  explicit CellFileNames(std::string things = "cells") : kind(std::move(things)) {}

  // A cell of one set judged together (a library's cells, the components of one check), whose
  // file is named spell(cellName) + ending: "" for a component directory, ".svg" for a picture.
  void add(const std::string &cellName, const std::string &ending = std::string());
  // The other cells whose file names meet this cell's, in byte order.
  std::vector<std::string> getMeeting(const std::string &cellName) const;
  // "cells \"Amp\" and \"amp\" would share one file name where case is ignored (Windows, macOS)",
  // this cell first; empty when the cell meets none.
  std::string describeMeeting(const std::string &cellName) const;

  // What a job writing the cell's files does with it: refuses it (a meeting, or a fault refused
  // here) with refusal saying why, or writes it, with warning saying what Windows would refuse.
  struct Verdict {
    std::string refusal;
    std::string warning;
  };
  Verdict judgeCell(const std::string &cellName) const;

 private:
  std::string kind;
  // Cell name to its file name, and meeting key to the cells of that key.
  std::map<std::string, std::string> fileNames;
  std::map<std::string, std::set<std::string>> byKey;
  std::string fileNameOf(const std::string &cellName) const;
};
