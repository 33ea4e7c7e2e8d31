/*
 * Finds functions whose ports lie on more than one symbol. While the map file is read, each SYMBOL
 * line is noted with the function it selects; once the part is built, its port maps are grouped by
 * symbol index and the symbols holding their ports compared. The noted lines serve only to place a
 * finding, so the noting has to come first and in file order, since a 0 counts on from the line
 * before.
 */
#include "FunctionSymbols.h"

#include <climits>
#include <exception>
#include <stdexcept>

#include "KxString.h"
#include "TqCell.h"
#include "TqPartElectrical.h"
#include "TqPortMap.h"
#include "TqSymbol.h"

namespace {

std::string nameOf(const TqSymbol &symbol, const std::vector<CheckingImporter::Symbol> &symbols) {
  for (const CheckingImporter::Symbol &read : symbols) {
    // Matched by address, so the symbols must come from the same read as the cell; one not in the
    // list goes by its host name.
    if (read.hostSymbol == &symbol) return read.name;
  }
  return symbol.getName() != nullptr ? symbol.getName()->c_str() : "";
}

}  // namespace

void FunctionSymbols::noteSymbolLine(const std::vector<std::string> &fields, int line) {
  // As the import reads the number: none changes nothing, 0 is the function after the current,
  // one past the host's range stands at its edge.
  if (fields.size() < 2) return;
  long long number = 0;
  try {
    number = std::stoll(fields[1]);
  } catch (const std::out_of_range &) {
    number = fields[1][0] == '-' ? INT_MIN : INT_MAX;
  } catch (const std::exception &) {
    return;
  }
  // After function 4 a 0 gives 5; as the first line it gives 1, because current starts at 0. At
  // INT_MAX it stays there.
  current = number == 0 ? (current < INT_MAX ? current + 1 : current) : number;
  // emplace keeps the earlier entry, so a function named again still points to its first line.
  firstLines.emplace(current, line);
}

std::vector<std::pair<int, std::string>> FunctionSymbols::judge(
    const TqCell &cell, const TqPartElectrical &part,
    const std::vector<CheckingImporter::Symbol> &symbols) const {
  struct First {
    const TqSymbol *symbol;
    std::string port;
    bool told;
  };
  std::map<int, First> firstOf;  // symbol index (function - 1) -> its first port's symbol
  std::vector<std::pair<int, std::string>> found;
  for (int i = 0; i < part.getPortMapCount(); ++i) {
    const TqPortMap *map = part.getPortMapAt(i);
    const std::string port = map->getPortName() != nullptr ? map->getPortName()->c_str() : "";
    const TqSymbol *holder = cell.findSymbolHolding(port.c_str());
    // A port that no symbol holds is passed over and can't become the function's first port.
    if (holder == nullptr) continue;
    const auto known = firstOf.find(map->getSymbolIndex());
    if (known == firstOf.end()) {
      firstOf.emplace(map->getSymbolIndex(), First{holder, port, false});
      continue;
    }
    First &first = known->second;
    // One finding per function, however many of its later ports lie elsewhere.
    if (first.symbol == holder || first.told) continue;
    first.told = true;
    // Symbol index 0 is function 1; widened before the addition so that the sum can't overflow an
    // int.
    const long long function = static_cast<long long>(map->getSymbolIndex()) + 1;
    const auto line = firstLines.find(function);
    found.emplace_back(
        line != firstLines.end() ? line->second : 0,
        "the PIN lines of function " + std::to_string(function) + " name ports of two symbols, " +
            first.port + " of " + nameOf(*first.symbol, symbols) + " and " + port + " of " +
            nameOf(*holder, symbols) +
            ": the host maps them all on one symbol index, and the export registers the "
            "function on " +
            nameOf(*first.symbol, symbols) +
            " only; put each symbol's ports under SYMBOL lines of their own");
  }
  return found;
}
