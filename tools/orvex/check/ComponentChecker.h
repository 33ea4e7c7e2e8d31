// The checks of `orvex check`: reads one component as the import does (the system's importer, into
// a data model nothing saves) and tells what the import would drop, refuse, cut or leave out
// without a word, each finding with its file and, for the map file, its line.
#pragma once

#include <string>
#include <vector>

#include "CheckFinding.h"

class CheckingImporter;
class KxStatus;
class TqLibDMPI;

class ComponentChecker {
 public:
  // The findings of componentDir read as cell cellName; mapFile is an explicit map file, or empty
  // for <componentDir>/<cellName>.map as the import takes it. In reading order: the component,
  // its symbols in the import's order, then the map file by line. Shows no message itself.
  static std::vector<CheckFinding> check(const std::string &componentDir,
                                         const std::string &cellName, const std::string &mapFile);
  // The findings of a read already made by importer (finished) into dmpi on status: the import
  // itself, so that it is checked in the same pass.
  static std::vector<CheckFinding> judge(const CheckingImporter &importer, TqLibDMPI &dmpi,
                                         const KxStatus &status, const std::string &componentDir,
                                         const std::string &cellName, const std::string &mapFile);
  // How many findings of that severity.
  static int count(const std::vector<CheckFinding> &findings, CheckFinding::Severity severity);
};
