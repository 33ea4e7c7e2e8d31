// Locks and observers of a host object: kept apart from the object until first used, never
// carried along when the object's value is copied.
#include <gtest/gtest.h>

#include <vector>

#include "KxObject.h"
#include "KxString.h"

namespace {

// Records what it is told, and may detach itself or another observer while being told.
class Recorder : public KxObject {
 public:
  void update(KxObject *subject, int event) override {
    events.push_back(event);
    if (detachOnUpdate != nullptr) subject->detachObserver(detachOnUpdate);
  }
  std::vector<int> events;
  KxObject *detachOnUpdate = nullptr;
};

TEST(KxObject, LocksCountUpAndDownAndNeverBelowZero) {
  KxString object("x");
  EXPECT_EQ(object.getLockCount(), 0);
  EXPECT_FALSE(object.unlock());
  EXPECT_TRUE(object.lock());
  EXPECT_TRUE(object.lock());
  EXPECT_EQ(object.getLockCount(), 2);
  EXPECT_TRUE(object.unlock());
  EXPECT_TRUE(object.unlock());
  EXPECT_FALSE(object.unlock());
  EXPECT_EQ(object.getLockCount(), 0);
}

TEST(KxObject, ObserversAreToldOnceEachAndMayDetachWhileBeingTold) {
  KxString subject("x");
  Recorder first, second;
  subject.attachObserver(&first);
  subject.attachObserver(&first);
  subject.attachObserver(&second);
  subject.attachObserver(nullptr);
  EXPECT_EQ(subject.getObserverCount(), 2);

  first.detachOnUpdate = &first;
  subject.notifyObservers(7);
  EXPECT_EQ(first.events, std::vector<int>{7});
  EXPECT_EQ(second.events, std::vector<int>{7});
  EXPECT_EQ(subject.getObserverCount(), 1);

  subject.notifyObservers(8);
  EXPECT_EQ(first.events, std::vector<int>{7});
  EXPECT_EQ(second.events, (std::vector<int>{7, 8}));
}

TEST(KxObject, ACopyHasTheValueButNeitherLocksNorObservers) {
  KxString original("x");
  Recorder observer;
  original.lock();
  original.attachObserver(&observer);

  KxString copy(original);
  EXPECT_STREQ(copy.c_str(), "x");
  EXPECT_EQ(copy.getLockCount(), 0);
  EXPECT_EQ(copy.getObserverCount(), 0);

  KxString assigned("y");
  assigned = original;
  EXPECT_EQ(assigned.getLockCount(), 0);
  EXPECT_EQ(assigned.getObserverCount(), 0);
  EXPECT_EQ(original.getLockCount(), 1);
  EXPECT_EQ(original.getObserverCount(), 1);
}

}  // namespace
