// Which symbols the port maps of each function of a part fall on. The host puts every port map of
// a function on one symbol index, and the export registers the function on the symbol of its
// first port only: a function whose PIN lines name ports of two symbols leaves the second without
// registration, and a round trip, which reads the export back the same way, finds nothing that
// differs.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CheckingImporter.h"

class TqCell;
class TqPartElectrical;

class FunctionSymbols {
 public:
  // A SYMBOL line of the map file, as its fields, at line: the function its PIN lines join.
  void noteSymbolLine(const std::vector<std::string> &fields, int line);
  // Per function over two symbols or more: the line of its first SYMBOL line (0 when unknown)
  // and the finding's message, naming the symbols by their vendor names as symbols gives them.
  std::vector<std::pair<int, std::string>> judge(
      const TqCell &cell, const TqPartElectrical &part,
      const std::vector<CheckingImporter::Symbol> &symbols) const;

 private:
  long long current = 0;                // the function of the PIN lines that follow
  std::map<long long, int> firstLines;  // function -> its first SYMBOL line
};
