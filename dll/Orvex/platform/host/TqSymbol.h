// A schematic symbol of a cell: graphics in insertion order, ports by name and in order, and its
// properties. accept: start visit, graphics, ports (each: start, display attribute, end), end.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "TqDbObject.h"

class KxListOb;
class TqCell;
class TqGraphic;
class TqPort;
class TqSymbolRevision;

class HOST_API TqSymbol : public TqDbObject {
 public:
  explicit TqSymbol(const char *name);
  ~TqSymbol() override;

  // Takes graphic; graphics keep their order.
  void addGraphic(TqGraphic *graphic);
  int getGraphicCount() const { return static_cast<int>(graphics.size()); }
  TqGraphic *getGraphicAt(int index) const;
  // Takes port; false (port not taken) when a port of that name exists.
  bool addPort(TqPort *port);
  // Removes and deletes the port of that name; false when there is none. The data model's
  // contexts are not told: a port that is current there must not be removed.
  bool removePort(const char *name);
  int getPortCount() const { return static_cast<int>(ports.size()); }
  TqPort *getPortAt(int index) const;
  TqPort *findPort(const char *name) const;
  // The port that carries name: the port of that name, else the bus port of the same base name
  // whose range covers name's bit or range (D<3> and D<2..5> are carried by D<0..7>); or null.
  TqPort *findPortHolding(const char *name) const;
  // Appends the graphics or ports, in order, to list (not owned by the list).
  void getGraphicList(KxListOb &list) const;
  void getPortList(KxListOb &list) const;

  // The symbol's revision state; owned by the symbol, never null.
  virtual TqSymbolRevision *getRevision() const { return revision; }

  bool isFixedSize() const { return fixedSize; }
  void setFixedSize(bool value) { fixedSize = value; }
  bool isCommentBody() const { return commentBody; }
  void setCommentBody(bool value) { commentBody = value; }
  int getSymbolType() const { return symbolType; }
  void setSymbolType(int value) { symbolType = value; }

  KxStatus *accept(TqDbObjectVisitor *visitor) override;
  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;

 protected:
  // A port of the symbol takes only a name no other port has; it keeps its place in the order.
  bool renameChild(TqDbObject *child, const char *name) override;

 private:
  // The cell holding this symbol, which indexes its ports by name; null while none does.
  TqCell *holdingCell() const;

  std::vector<TqGraphic *> graphics;
  std::vector<TqPort *> ports;
  std::unordered_map<std::string, TqPort *> portIndex;
  TqSymbolRevision *revision;
  bool fixedSize;
  bool commentBody;
  int symbolType;
};
