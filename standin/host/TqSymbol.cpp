#include "TqSymbol.h"

#include "KxListOb.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqGraphic.h"
#include "TqPort.h"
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

TQ_CLASS_IDENTITY(TqSymbol, TqDbObject)

void TqSymbol::addGraphic(TqGraphic *graphic) {
  if (graphic == nullptr) return;
  graphic->setParent(this);
  graphics.push_back(graphic);
}

TqGraphic *TqSymbol::getGraphicAt(int index) const {
  return index >= 0 && index < getGraphicCount() ? graphics[index] : nullptr;
}

bool TqSymbol::addPort(TqPort *port) {
  if (port == nullptr) return false;
  if (!portIndex.emplace(port->getName()->c_str(), port).second) return false;
  port->setParent(this);
  ports.push_back(port);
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

void TqSymbol::getGraphicList(KxListOb &list) const {
  for (TqGraphic *graphic : graphics) list.add(graphic);
}

void TqSymbol::getPortList(KxListOb &list) const {
  for (TqPort *port : ports) list.add(port);
}

KxStatus *TqSymbol::accept(TqDbObjectVisitor *visitor) {
  TqVisitResult result;
  result.note(visitor->visitStartTqSymbol(this));
  for (TqGraphic *graphic : graphics) result.note(graphic->accept(visitor));
  for (TqPort *port : ports) result.note(port->accept(visitor));
  result.note(visitor->visitTqSymbol(this));
  return result.get();
}
