// A cell's ports by name: which of its symbols hold a port of a name, and which hold buses of a
// base name, each in the cell's order of symbols. A map line asks which symbol holds its port;
// without this it asked every symbol in turn. Private to the host library: TqCell keeps it right
// as symbols come and go and as its symbols' ports are added, renamed and removed.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class TqPort;
class TqSymbol;

class TqPortNameIndex {
 public:
  TqPortNameIndex();

  // symbol comes last in the cell's order; its ports are indexed with it.
  void addSymbol(TqSymbol *symbol);
  void removeSymbol(TqSymbol *symbol);
  // A port of an indexed symbol, under its current name; ports of other symbols are ignored.
  void addPort(TqSymbol *symbol, const TqPort *port);
  void removePort(TqSymbol *symbol, const TqPort *port);

  // Whether some symbol holds name (TqSymbol::findPortHolding).
  bool holdsPort(const char *name) const;
  // The first symbol in the cell's order that holds name, or null.
  TqSymbol *findSymbolHolding(const char *name) const;
  // Every symbol that holds name, in the cell's order.
  void findSymbolsHolding(const char *name, std::vector<TqSymbol *> &out) const;

 private:
  struct Holder {
    unsigned long order;  // the symbol's place in the cell: later symbols have larger numbers
    TqSymbol *symbol;
    int ports;  // the symbol's ports under the key (buses of one base can be several)
  };
  using Holders = std::vector<Holder>;
  using Table = std::unordered_map<std::string, Holders>;

  static void add(Table &table, const std::string &key, unsigned long order, TqSymbol *symbol);
  static void remove(Table &table, const std::string &key, unsigned long order);
  // The holders of buses whose base name is that of name, when name has a bit or range; else null.
  const Holders *busHolders(const char *name) const;

  std::unordered_map<const TqSymbol *, unsigned long> orders;
  unsigned long nextOrder;
  Table exact;  // port name: symbols holding a port of that name
  Table buses;  // base name of a bus port: symbols holding such buses
};
