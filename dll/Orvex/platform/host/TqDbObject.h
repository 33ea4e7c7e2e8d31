// Base of every object of the host data model: a name, properties (looked up by name, listed by
// index) and the visitor protocol (accept: start visit, children, end visit).
#pragma once

#include <string>
#include <unordered_map>

#include "KxObject.h"
#include "KxString.h"

class KxListOb;
class KxStatus;
class TqDbObjectVisitor;
class TqProperty;

class HOST_API TqDbObject : public KxObject {
 public:
  explicit TqDbObject(const char *name = nullptr);
  ~TqDbObject() override;
  TqDbObject(const TqDbObject &) = delete;
  TqDbObject &operator=(const TqDbObject &) = delete;

  // The object's name; owned by the object, never null.
  virtual KxString *getName() const;
  // Renames the object. A port of a symbol and a symbol of a cell are renamed by their holder,
  // which keeps its lookups by name right and refuses a name another of its ports or symbols has:
  // false then, and the name stays.
  bool setName(const char *name);
  // Copies the name into out (flags are for the host's name styles; 0 is the plain name).
  void nameToString(KxString &out, int flags = 0) const;

  // Applies the visitor to this object and everything it holds. Returns the first failing status
  // a visit returned, else the status of the object's end visit.
  virtual KxStatus *accept(TqDbObjectVisitor *visitor);

  // The first property of that name (case-sensitive), or null.
  TqProperty *getProperty(const char *name) const;
  int getPropertyCount() const;
  // The property at index in insertion order, or null.
  TqProperty *getPropertyAt(int index) const;
  // The properties in insertion order (TqProperty elements, owned by this object: read only);
  // null while the object has none.
  KxListOb *getPropertyList() const { return properties; }
  // Takes property. With replace, an existing property of the same name takes its value and
  // display attribute instead and property is deleted. Returns the property kept.
  TqProperty *addProperty(TqProperty *property, bool replace);
  // Removes and deletes the first property of that name; false when there is none.
  bool removeProperty(const char *name);

  // The object holding this one (symbol of a port, cell of a symbol, ...), or null.
  TqDbObject *getParent() const { return parent; }
  void setParent(TqDbObject *owner) { parent = owner; }

  KxString *getClassName() const override;
  bool isKindOf(const char *className) const override;
  const KxString *getObjectKey() const override;

 protected:
  // Asked by setName of an object whose parent this is; the default renames it.
  virtual bool renameChild(TqDbObject *child, const char *name);
  // Gives object the name, for a holder that has made its lookups ready for it.
  static void rename(TqDbObject *object, const char *name);
  // After the name has changed (a bus reads its range again).
  virtual void nameChanged() {}

 private:
  void indexProperty(TqProperty *property);

  // A library holds hundreds of thousands of objects, most without properties: the list is made
  // by the first property and the index only once a list is too long to search.
  mutable KxString objectName;
  KxListOb *properties;
  std::unordered_map<std::string, TqProperty *> *propertyIndex;  // first property of each name
  TqDbObject *parent;
};
