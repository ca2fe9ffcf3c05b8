/*
 * Checks intrusive reference counting, where addRef and release return the new count and the
 * release that reaches zero destroys the object. Each Thing adds one to an int owned by the test
 * when it dies, so that int must outlive the objects pointing to it.
 */
#include "kq/vel/RefCounted.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kq/vel/Interface.h"

namespace kq::vel {
namespace {

class IThing : public RefCountedInterface<IThing>, public Interface {};

class Thing : public RefCountedImplementation<IThing, RefCountedThreadSafePolicy> {
 public:
  explicit Thing(int& destructions) : destructions_(&destructions) {}
  Thing(const Thing&) = default;
  ~Thing() override { ++*destructions_; }

 private:
  int* destructions_;
};

TEST(RefCounted, TheLastReleaseDestroysTheWholeObjectAndACopyCountsForItself) {
  int destructions = 0;
  auto* thing = new Thing(destructions);
  EXPECT_EQ(thing->addRef(), 1u);
  EXPECT_EQ(thing->addRef(), 2u);
  IRefCounted* copy = new Thing(*thing);
  EXPECT_EQ(copy->addRef(), 1u);

  EXPECT_EQ(thing->release(), 1u);
  EXPECT_EQ(destructions, 0);
  EXPECT_EQ(thing->release(), 0u);
  EXPECT_EQ(destructions, 1);
  EXPECT_EQ(copy->release(), 0u);
  EXPECT_EQ(destructions, 2);
}

TEST(RefCounted, ThreadsShareAnObjectThatIsDestroyedOnce) {
  int destructions = 0;
  IRefCounted* thing = new Thing(destructions);
  thing->addRef();
  std::vector<std::jthread> threads(4);
  for (std::jthread& thread : threads) {
    // The reference is taken before the thread starts, since the release after this loop may run
    // before the thread does.
    thing->addRef();
    thread = std::jthread([thing] {
      for (int round = 0; round < 20000; ++round) {
        thing->addRef();
        thing->release();
      }
      thing->release();
    });
  }
  thing->release();
  // Destroying the jthreads joins them, so the count is read after their last releases.
  threads.clear();
  EXPECT_EQ(destructions, 1);
}

}  // namespace
}  // namespace kq::vel
