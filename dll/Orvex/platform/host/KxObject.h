// Root of the host's class hierarchy: class identity, equality, observers, and the host's way of
// showing a message to the user at once.
#pragma once

#include "OrvexExport.h"

class KxString;
class KxStatus;

class HOST_API KxObject {
 public:
  KxObject();
  KxObject(const KxObject &other);
  KxObject &operator=(const KxObject &other);
  virtual ~KxObject();

  // The slots below keep this order: derived classes of other libraries depend on it.
  virtual KxString *getClassName() const;
  // Text key of the object in keyed containers; null when the object has none.
  virtual const KxString *getObjectKey() const;
  // Identity for plain objects; value classes compare their values.
  virtual bool isEqual(const KxObject *other) const;
  virtual bool isKindOf(const char *className) const;
  // Merges other into this object; the base merges nothing and returns this.
  virtual KxObject *mergeObj(KxObject *other, KxStatus *status);
  // A new copy owned by the caller; null for classes that cannot be copied.
  virtual KxObject *clone() const;
  virtual KxObject *getIntersectionWith(const KxObject *other) const;
  virtual KxObject *getUnionWith(const KxObject *other) const;
  // Appends an XML rendering of the object to out.
  virtual KxStatus *serializeXML(KxString &out, KxStatus *status) const;
  // Writes a readable rendering into out and returns &out.
  virtual KxString *toString(KxString &out) const;
  // The host runs on one thread: locking only counts, so that nesting mistakes can be seen.
  virtual bool lock();
  virtual bool unlock();
  // Observers are borrowed; an observer must detach before it is destroyed.
  virtual void attachObserver(KxObject *observer);
  virtual void detachObserver(KxObject *observer);
  virtual void notifyObservers(int event);
  virtual void update(KxObject *subject, int event);

  int getLockCount() const;
  int getObserverCount() const;

  // Records the message (group, number and up to two argument texts, any of them null) in the
  // host's message log and shows it at once on the current message sink (KxMessageSink).
  static void addAndShowMessage(const char *group, const char *number, const char *arg1,
                                const char *arg2);

 private:
  // Observers and locks are rare, and every string, type and point of a model is an object: they
  // live apart, made on the first lock or attach, so an object is no larger than its two pointers.
  struct Extras;
  Extras *extras;
};
