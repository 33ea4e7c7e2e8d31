/*
 * Holds a symbol's graphics and ports and owns both. Ports are kept twice: in a list, which sets
 * their positions and the visiting order, and in an index by name, which keeps names unique.
 * addPort, removePort and renameChild change the index and tell the holding cell, so that its own
 * lookup of ports can follow. findPortHolding goes beyond an exact match and also finds the bus
 * that covers a bit or range.
 */
#include "TqSymbol.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "KxListOb.h"
#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqGraphic.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqStrategyPort.h"
#include "TqSymbolRevision.h"

TqSymbol::TqSymbol(const char *name)
    : TqDbObject(name),
      revision(new TqSymbolRevision()),
      fixedSize(false),
      commentBody(false),
      symbolType(0) {}

TqSymbol::~TqSymbol() {
  for (TqGraphic *graphic : graphics) delete graphic;
  for (TqPort *port : ports) delete port;
  delete revision;
}

ORVEX_CLASS_IDENTITY(TqSymbol, TqDbObject)

namespace {
// What follows the range of a bus or bit name: the low-assertion suffix or nothing. EN<1>_N
// belongs to EN<0..3>_N but not to EN<0..3>, though both have the base EN.
const char *afterRange(const char *name) {
  // Without a ">" the result is the empty string at the end of the name, so two such names compare
  // equal here.
  const char *close = std::strrchr(name, '>');
  return close != nullptr ? close + 1 : name + std::strlen(name);
}
}  // namespace

void TqSymbol::addGraphic(TqGraphic *graphic) {
  if (graphic == nullptr) return;
  graphic->setParent(this);
  graphics.push_back(graphic);
}

TqGraphic *TqSymbol::getGraphicAt(int index) const {
  return index >= 0 && index < getGraphicCount() ? graphics[index] : nullptr;
}

// A parent is not enough: the cell must also find this very symbol under its name. A symbol that
// has its parent set but is not the one listed there sends the cell no notes.
TqCell *TqSymbol::holdingCell() const {
  TqDbObject *owner = getParent();
  if (owner == nullptr || !owner->isKindOf("TqCell")) return nullptr;
  auto *cell = static_cast<TqCell *>(owner);
  return cell->findSymbol(getName()->c_str()) == this ? cell : nullptr;
}

// Takes ownership only when it returns true; for a null port or a name already held, the port
// stays the caller's and nothing changes.
bool TqSymbol::addPort(TqPort *port) {
  if (port == nullptr) return false;
  if (!portIndex.emplace(port->getName()->c_str(), port).second) return false;
  port->setParent(this);
  ports.push_back(port);
  if (TqCell *cell = holdingCell()) cell->notePortAdded(this, port);
  return true;
}

bool TqSymbol::removePort(const char *name) {
  TqPort *port = findPort(name);
  if (port == nullptr) return false;
  // The cell is told first, while the port is still alive and has the name it was indexed under.
  if (TqCell *cell = holdingCell()) cell->notePortRemoved(this, port);
  portIndex.erase(port->getName()->c_str());
  ports.erase(std::find(ports.begin(), ports.end(), port));
  delete port;
  return true;
}

// Renames a port if the index holds that very child, and leaves other children to the base class.
// A name another port has is refused with nothing changed, the present name counts as success, and
// null is taken as the empty name.
bool TqSymbol::renameChild(TqDbObject *child, const char *name) {
  const char *current = child->getName()->c_str();
  auto held = portIndex.find(current);
  if (held == portIndex.end() || held->second != child) {
    return TqDbObject::renameChild(child, name);
  }
  const std::string wanted = name != nullptr ? name : "";
  if (wanted == current) return true;
  if (portIndex.find(wanted) != portIndex.end()) return false;
  TqPort *port = held->second;
  TqCell *cell = holdingCell();
  // The removal must be noted before the rename and the addition after it, so that the cell sees
  // the old name first and then the new one.
  if (cell != nullptr) cell->notePortRemoved(this, port);
  portIndex.erase(held);
  rename(port, wanted.c_str());
  portIndex.emplace(wanted, port);
  if (cell != nullptr) cell->notePortAdded(this, port);
  return true;
}

TqPort *TqSymbol::getPortAt(int index) const {
  return index >= 0 && index < getPortCount() ? ports[index] : nullptr;
}

TqPort *TqSymbol::findPort(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = portIndex.find(name);
  return found == portIndex.end() ? nullptr : found->second;
}

// An exact name wins; otherwise it is the first bus, in the order of ports, with the same base,
// the same text after the range and a range covering the one asked for. With a bus D<0..7>, both
// D<2> and D<5..2> are found, but D<6..9> is not, since 9 lies beyond 7.
TqPort *TqSymbol::findPortHolding(const char *name) const {
  if (TqPort *exact = findPort(name)) return exact;
  if (name == nullptr) return nullptr;
  KxString base;
  // INT_MIN marks an index the parser did not set. Its return value would not do, as it is false
  // for a single bit such as D<2> as well as for a plain name.
  int first = INT_MIN;
  int last = INT_MIN;
  TqStrategyPort::parsePortName(KxString(name), base, nullptr, &first, &last);
  if (first == INT_MIN) return nullptr;  // no bit or range to look for
  // Ranges may run either way, so both are put in rising order before comparing: <5..2> becomes 2
  // to 5.
  const int low = first < last ? first : last;
  const int high = first < last ? last : first;
  for (TqPort *port : ports) {
    if (!port->isBus()) continue;
    // The cast relies on isBus being true for TqPortBundled objects alone.
    const auto *bus = static_cast<const TqPortBundled *>(port);
    if (!bus->getBaseName()->equals(base.c_str())) continue;
    if (std::strcmp(afterRange(bus->getName()->c_str()), afterRange(name)) != 0) continue;
    const int busLow = bus->getFirstIndex() < bus->getLastIndex() ? bus->getFirstIndex()
                                                                  : bus->getLastIndex();
    const int busHigh = bus->getFirstIndex() < bus->getLastIndex() ? bus->getLastIndex()
                                                                   : bus->getFirstIndex();
    if (low >= busLow && high <= busHigh) return port;
  }
  return nullptr;
}

void TqSymbol::getGraphicList(KxListOb &list) const {
  for (TqGraphic *graphic : graphics) list.add(graphic);
}

void TqSymbol::getPortList(KxListOb &list) const {
  for (TqPort *port : ports) list.add(port);
}

// Graphics come before ports, each in the order added, between the start and closing calls; a
// failing step does not cut the walk short.
KxStatus *TqSymbol::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqSymbol(this));
  for (TqGraphic *graphic : graphics) result.note(graphic->accept(visitor));
  for (TqPort *port : ports) result.note(port->accept(visitor));
  result.note(visitor->visitTqSymbol(this));
  return result.get();
}
