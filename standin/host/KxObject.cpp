/*
 * Supplies the default behaviour of the object hierarchy: identity equality, class-name tests,
 * text and XML output, lock counting and observers. Locks and observers share one side structure
 * that is allocated on first need and lives until the object is destroyed. Messages raised through
 * an object go on to KxMessageSink, which logs and shows them.
 */
#include "KxObject.h"

#include <algorithm>
#include <vector>

#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "KxString.h"

// A null extras pointer means no locks and no observers, so an object that uses neither pays for
// one pointer. The observers are not owned: detach one before destroying it.
struct KxObject::Extras {
  std::vector<KxObject *> observers;
  int lockCount = 0;
};

KxObject::KxObject() : extras(nullptr) {}

// Observers and locks belong to the object, not to its value.
KxObject::KxObject(const KxObject &) : extras(nullptr) {}

// The target keeps its own observers and locks, matching the copy constructor.
KxObject &KxObject::operator=(const KxObject &) { return *this; }

KxObject::~KxObject() { delete extras; }

KxString *KxObject::getClassName() const {
  static KxString name("KxObject");
  return &name;
}

const KxString *KxObject::getObjectKey() const { return nullptr; }

bool KxObject::isEqual(const KxObject *other) const { return other == this; }

// The qualified call skips virtual dispatch, so each level tests its own name. An override tests
// its name first and then asks its base, which makes a KxPinType answer to KxPinType, KxType and
// KxObject.
bool KxObject::isKindOf(const char *className) const {
  return KxObject::getClassName()->equals(className);
}

KxObject *KxObject::mergeObj(KxObject *, KxStatus *) { return this; }

// Null means that the class has no copy to offer; a deep copy of a container then holds null in
// that slot.
KxObject *KxObject::clone() const { return nullptr; }

KxObject *KxObject::getIntersectionWith(const KxObject *) const { return nullptr; }

KxObject *KxObject::getUnionWith(const KxObject *) const { return nullptr; }

KxStatus *KxObject::serializeXML(KxString &out, KxStatus *status) const {
  KxString body;
  // Virtual, so a derived class gets its own text into the XML without overriding this method.
  toString(body);
  KxString escaped;
  // One pass into a separate string, so the ampersand of an inserted entity is not escaped again.
  for (int i = 0; i < body.length(); ++i) {
    char c = body.charAt(i);
    switch (c) {
      case '<': escaped.append("&lt;"); break;
      case '>': escaped.append("&gt;"); break;
      case '&': escaped.append("&amp;"); break;
      case '"': escaped.append("&quot;"); break;
      default: escaped.append(c);
    }
  }
  out.appendFormat("<%s>%s</%s>", getClassName()->c_str(), escaped.c_str(),
                   getClassName()->c_str());
  return status;
}

KxString *KxObject::toString(KxString &out) const {
  out = *getClassName();
  return &out;
}

// Counts nested locks and does not wait or exclude anyone; each successful unlock() takes back
// one.
bool KxObject::lock() {
  if (extras == nullptr) extras = new Extras();
  ++extras->lockCount;
  return true;
}

bool KxObject::unlock() {
  if (extras == nullptr || extras->lockCount == 0) return false;
  --extras->lockCount;
  return true;
}

int KxObject::getLockCount() const { return extras == nullptr ? 0 : extras->lockCount; }

void KxObject::attachObserver(KxObject *observer) {
  if (observer == nullptr) return;
  if (extras == nullptr) extras = new Extras();
  std::vector<KxObject *> &observers = extras->observers;
  // An observer is held once however often it is attached, so a single detach removes it.
  if (std::find(observers.begin(), observers.end(), observer) == observers.end())
    observers.push_back(observer);
}

void KxObject::detachObserver(KxObject *observer) {
  if (extras == nullptr) return;
  std::vector<KxObject *> &observers = extras->observers;
  observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void KxObject::notifyObservers(int event) {
  if (extras == nullptr) return;
  // A copy, so that an observer may detach itself while being told.
  const std::vector<KxObject *> current = extras->observers;
  // An observer detached during the round is still told from the copy, and one attached during it
  // waits for the next event. All of them must therefore stay alive until the loop ends.
  for (KxObject *observer : current) observer->update(this, event);
}

void KxObject::update(KxObject *, int) {}

int KxObject::getObserverCount() const {
  return extras == nullptr ? 0 : static_cast<int>(extras->observers.size());
}

void KxObject::addAndShowMessage(const char *group, const char *number, const char *arg1,
                                 const char *arg2) {
  KxMessageSink::record(KxMessage(group, number, arg1, arg2));
}
