#include "TqDbObject.h"

#include "KxListOb.h"
#include "KxStatus.h"
#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"
#include "TqDisplayAttrProperty.h"
#include "TqProperty.h"

TqDbObject::TqDbObject(const char *name)
    : objectName(new KxString(name)),
      properties(new KxListOb(true)),
      propertyIndex(new std::unordered_map<std::string, TqProperty *>()),
      parent(nullptr) {}

TqDbObject::~TqDbObject() {
  delete propertyIndex;
  delete properties;
  delete objectName;
}

TQ_CLASS_IDENTITY(TqDbObject, KxObject)

KxString *TqDbObject::getName() const { return objectName; }

void TqDbObject::setName(const char *name) { objectName->assign(name); }

void TqDbObject::nameToString(KxString &out, int flags) const { out = *objectName; }

const KxString *TqDbObject::getObjectKey() const { return objectName; }

KxStatus *TqDbObject::accept(TqDbObjectVisitor *visitor) {
  return visitor != nullptr ? visitor->getStatus() : nullptr;
}

TqProperty *TqDbObject::getProperty(const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = propertyIndex->find(name);
  return found == propertyIndex->end() ? nullptr : found->second;
}

int TqDbObject::getPropertyCount() const { return properties->size(); }

TqProperty *TqDbObject::getPropertyAt(int index) const {
  return static_cast<TqProperty *>(properties->at(index));
}

TqProperty *TqDbObject::addProperty(TqProperty *property, bool replace) {
  if (property == nullptr) return nullptr;
  const std::string key = property->getName()->c_str();
  auto found = propertyIndex->find(key);
  if (replace && found != propertyIndex->end()) {
    TqProperty *kept = found->second;
    kept->setValue(property->getValue()->c_str());
    if (property->getDisplayAttr() != nullptr) {
      kept->setDisplayAttr(static_cast<TqDisplayAttrProperty *>(property->getDisplayAttr()->clone()));
    }
    delete property;
    return kept;
  }
  properties->add(property);
  if (found == propertyIndex->end()) (*propertyIndex)[key] = property;
  return property;
}

bool TqDbObject::removeProperty(const char *name) {
  TqProperty *property = getProperty(name);
  if (property == nullptr) return false;
  propertyIndex->erase(name);
  properties->remove(property);
  // Another property of the same name becomes the one found by name.
  for (int i = 0; i < properties->size(); ++i) {
    auto *other = static_cast<TqProperty *>(properties->at(i));
    if (other->getName()->equals(name)) {
      (*propertyIndex)[name] = other;
      break;
    }
  }
  return true;
}
