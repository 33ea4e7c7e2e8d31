/*
 * Gives data-model objects a name, a parent and a list of named properties. A rename goes through
 * the parent when there is one, so that a container such as TqCell can refuse a duplicate or
 * update its own index. Properties are searched in order while few, then through a map created on
 * demand; the list keeps the order and the map only points into it. Both stay null until needed.
 */
#include "TqDbObject.h"

#include "KxListOb.h"
#include "KxStatus.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqDisplayAttrProperty.h"
#include "TqProperty.h"

namespace {
// Properties an object searches in order before it keeps an index of their names.
const int kUnindexedProperties = 8;
}  // namespace

TqDbObject::TqDbObject(const char *name)
    : objectName(name), properties(nullptr), propertyIndex(nullptr), parent(nullptr) {}

// The index only points at properties that the list holds, so it can go first.
TqDbObject::~TqDbObject() {
  delete propertyIndex;
  delete properties;
}

ORVEX_CLASS_IDENTITY(TqDbObject, KxObject)

KxString *TqDbObject::getName() const { return &objectName; }

bool TqDbObject::setName(const char *name) {
  // The parent has the final say and may return false, leaving the name as it was. Calling rename
  // directly on a child would bypass that check.
  if (parent != nullptr) return parent->renameChild(this, name);
  rename(this, name);
  return true;
}

bool TqDbObject::renameChild(TqDbObject *child, const char *name) {
  rename(child, name);
  return true;
}

void TqDbObject::rename(TqDbObject *object, const char *name) {
  object->objectName.assign(name);
  // Called after the new name is in place, so an override sees the new name.
  object->nameChanged();
}

void TqDbObject::nameToString(KxString &out, int flags) const { out = objectName; }

const KxString *TqDbObject::getObjectKey() const { return &objectName; }

KxStatus *TqDbObject::accept(TqDbObjectVisitor *visitor) {
  return visitor != nullptr ? visitor->getStatus() : nullptr;
}

TqProperty *TqDbObject::getProperty(const char *name) const {
  if (name == nullptr || properties == nullptr) return nullptr;
  // Once the index exists it alone decides, so a property missing from it would not be found even
  // though it is in the list.
  if (propertyIndex != nullptr) {
    auto found = propertyIndex->find(name);
    return found == propertyIndex->end() ? nullptr : found->second;
  }
  for (int i = 0; i < properties->size(); ++i) {
    auto *property = static_cast<TqProperty *>(properties->at(i));
    if (property->getName()->equals(name)) return property;
  }
  return nullptr;
}

// Keeps property in the index when it is the first of its name; makes the index of the whole
// list when the list has grown past searching.
void TqDbObject::indexProperty(TqProperty *property) {
  if (propertyIndex == nullptr) {
    // Runs after the property was added: eight properties are still searched in order, and the
    // ninth causes the index to be built.
    if (properties->size() <= kUnindexedProperties) return;
    propertyIndex = new std::unordered_map<std::string, TqProperty *>();
    for (int i = 0; i < properties->size(); ++i) {
      auto *listed = static_cast<TqProperty *>(properties->at(i));
      // emplace keeps an existing entry, so the first property of a name wins, just as in the
      // ordered search.
      propertyIndex->emplace(listed->getName()->c_str(), listed);
    }
    return;
  }
  propertyIndex->emplace(property->getName()->c_str(), property);
}

int TqDbObject::getPropertyCount() const { return properties == nullptr ? 0 : properties->size(); }

TqProperty *TqDbObject::getPropertyAt(int index) const {
  return properties == nullptr ? nullptr : static_cast<TqProperty *>(properties->at(index));
}

TqProperty *TqDbObject::addProperty(TqProperty *property, bool replace) {
  if (property == nullptr) return nullptr;
  // Without replace, a second property of the same name is simply added, and getProperty goes on
  // finding the first.
  TqProperty *kept = replace ? getProperty(property->getName()->c_str()) : nullptr;
  if (kept != nullptr) {
    kept->setValue(property->getValue()->c_str());
    if (property->getDisplayAttr() != nullptr) {
      // Cloned because property, with its display attributes, is deleted just below. Without
      // display attributes in property, kept retains its own.
      kept->setDisplayAttr(static_cast<TqDisplayAttrProperty *>(property->getDisplayAttr()->clone()));
    }
    delete property;
    // The caller's pointer is gone in this case; only the returned one may be used from here on.
    return kept;
  }
  if (properties == nullptr) properties = new KxListOb(true);
  properties->add(property);
  indexProperty(property);
  return property;
}

bool TqDbObject::removeProperty(const char *name) {
  TqProperty *property = getProperty(name);
  if (property == nullptr) return false;
  // Copied because name may point into the text of the property about to be removed, and it is
  // needed afterwards.
  const std::string removed = name;
  if (propertyIndex != nullptr) propertyIndex->erase(removed);
  properties->remove(property);
  // Without an index the ordered search finds the next property of that name by itself. An index
  // is kept even when the list shrinks below nine.
  if (propertyIndex == nullptr) return true;
  // Another property of the same name becomes the one found by name.
  for (int i = 0; i < properties->size(); ++i) {
    auto *other = static_cast<TqProperty *>(properties->at(i));
    if (other->getName()->equals(removed.c_str())) {
      (*propertyIndex)[removed] = other;
      break;
    }
  }
  return true;
}
