/*
 * Answers which symbols hold a port name without asking each symbol in turn. One table files ports
 * by full name, the other files buses by base name, and both keep holders sorted by the number a
 * symbol received when it was added. Lookups take exact names directly, while a bus match is only
 * a candidate that the symbol itself must confirm. Ports must be removed under the name they were
 * filed with, so a rename is a removal before it and an addition after it.
 */
#include "TqPortNameIndex.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "KxString.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"

namespace {

// The base a bus is filed under is the one TqSymbol::findPortHolding compares bits with.
std::string baseOf(const TqPort *port) {
  // The cast holds only for buses; callers test isBus() first.
  return static_cast<const TqPortBundled *>(port)->getBaseName()->c_str();
}

}  // namespace

TqPortNameIndex::TqPortNameIndex() : nextOrder(0) {}

void TqPortNameIndex::addSymbol(TqSymbol *symbol) {
  // A symbol already indexed is refused here, so its ports are not counted twice.
  if (symbol == nullptr || !orders.emplace(symbol, nextOrder).second) return;
  // Numbers are not reused: a symbol removed and added again comes last.
  ++nextOrder;
  for (int i = 0; i < symbol->getPortCount(); ++i) addPort(symbol, symbol->getPortAt(i));
}

void TqPortNameIndex::removeSymbol(TqSymbol *symbol) {
  if (orders.find(symbol) == orders.end()) return;
  // The ports must go before the order entry, because removePort looks up the symbol's number
  // there. The symbol must still have its ports at this point.
  for (int i = 0; i < symbol->getPortCount(); ++i) removePort(symbol, symbol->getPortAt(i));
  orders.erase(symbol);
}

void TqPortNameIndex::addPort(TqSymbol *symbol, const TqPort *port) {
  auto found = orders.find(symbol);
  if (found == orders.end() || port == nullptr) return;
  add(exact, port->getName()->c_str(), found->second, symbol);
  if (port->isBus()) add(buses, baseOf(port), found->second, symbol);
}

void TqPortNameIndex::removePort(TqSymbol *symbol, const TqPort *port) {
  auto found = orders.find(symbol);
  if (found == orders.end() || port == nullptr) return;
  remove(exact, port->getName()->c_str(), found->second);
  if (port->isBus()) remove(buses, baseOf(port), found->second);
}

namespace {

template <typename Holders>
typename Holders::iterator placeOf(Holders &holders, unsigned long order) {
  return std::lower_bound(holders.begin(), holders.end(), order,
                          [](const typename Holders::value_type &holder, unsigned long wanted) {
                            return holder.order < wanted;
                          });
}

}  // namespace

void TqPortNameIndex::add(Table &table, const std::string &key, unsigned long order,
                          TqSymbol *symbol) {
  Holders &holders = table[key];
  // Ports are mostly added to the symbol added last: their holder goes at the end.
  auto at =
      holders.empty() || holders.back().order < order ? holders.end() : placeOf(holders, order);
  if (at != holders.end() && at->order == order) {
    // A symbol with D<0..3> and D<4..7> has one holder under D with a count of 2; removing one bus
    // leaves 1 and keeps the holder.
    ++at->ports;
    return;
  }
  holders.insert(at, Holder{order, symbol, 1});
}

void TqPortNameIndex::remove(Table &table, const std::string &key, unsigned long order) {
  auto found = table.find(key);
  if (found == table.end()) return;
  Holders &holders = found->second;
  auto at = placeOf(holders, order);
  if (at == holders.end() || at->order != order) return;
  if (--at->ports > 0) return;
  holders.erase(at);
  // Dropping empty entries lets holdsPort trust a bare key and lets findSymbolHolding call front()
  // unchecked.
  if (holders.empty()) table.erase(found);
}

const TqPortNameIndex::Holders *TqPortNameIndex::busHolders(const char *name) const {
  if (buses.empty() || std::strchr(name, '<') == nullptr) return nullptr;
  KxString base;
  int first = INT_MIN;
  int last = INT_MIN;
  // The result is ignored because it is false for a single bit: D<3> still sets first and last to
  // 3.
  TqStrategyPort::parsePortName(KxString(name), base, nullptr, &first, &last);
  if (first == INT_MIN) return nullptr;  // no bit or range that a bus could hold
  auto found = buses.find(base.c_str());
  return found == buses.end() ? nullptr : &found->second;
}

bool TqPortNameIndex::holdsPort(const char *name) const {
  if (name == nullptr) return false;
  // A name is in the table only while some symbol holds it: its holders need not be read.
  if (exact.find(name) != exact.end()) return true;
  return findSymbolHolding(name) != nullptr;
}

TqSymbol *TqPortNameIndex::findSymbolHolding(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = exact.find(name);
  const Holder *named = found != exact.end() ? &found->second.front() : nullptr;
  // A bus of an earlier symbol holding the bit comes before a port of the name in a later one.
  if (const Holders *candidates = busHolders(name)) {
    for (const Holder &candidate : *candidates) {
      // From here on the exact port wins, both in the same symbol and against later ones. If
      // symbol 0 has D<0..7> and symbol 2 has a port D<3>, the search for D<3> ends at symbol 0.
      if (named != nullptr && candidate.order >= named->order) break;
      if (candidate.symbol->findPortHolding(name) != nullptr) return candidate.symbol;
    }
  }
  return named != nullptr ? named->symbol : nullptr;
}

void TqPortNameIndex::findSymbolsHolding(const char *name, std::vector<TqSymbol *> &out) const {
  if (name == nullptr) return;
  static const Holders none;
  auto found = exact.find(name);
  const Holders &named = found != exact.end() ? found->second : none;
  const Holders *candidates = busHolders(name);
  const Holders &bused = candidates != nullptr ? *candidates : none;
  auto n = named.begin();
  auto b = bused.begin();
  // Merges two lists sorted by order. With exact holders 1 and 4 and bus candidates 0, 1 and 3,
  // the result is 0, 1, 3, 4 if buses 0 and 3 hold the name.
  while (n != named.end() || b != bused.end()) {
    if (b == bused.end() || (n != named.end() && n->order <= b->order)) {
      // The symbol is in both lists; skipping its bus entry keeps it from being listed twice.
      if (b != bused.end() && b->order == n->order) ++b;
      out.push_back(n->symbol);
      ++n;
      continue;
    }
    if (b->symbol->findPortHolding(name) != nullptr) out.push_back(b->symbol);
    ++b;
  }
}
