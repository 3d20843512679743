#include <gtest/gtest.h>

#include <vector>

#include "vcl/Classes.h"

namespace {

// Records its own destruction, so a test can see who freed what and in which order.
class Tracked : public TComponent {
 public:
  Tracked(TComponent* owner, int id, std::vector<int>& log) : TComponent(owner), id_(id), log_(log) {}
  ~Tracked() override { log_.push_back(id_); }

 private:
  int id_;
  std::vector<int>& log_;
};

TEST(ComponentTest, OwnerDestroysWhatItStillOwnsNewestFirst) {
  std::vector<int> destroyed;
  auto* owner = new Tracked(nullptr, 0, destroyed);
  new Tracked(owner, 1, destroyed);
  auto* second = new Tracked(owner, 2, destroyed);
  new Tracked(second, 21, destroyed);
  new Tracked(owner, 3, destroyed);
  ASSERT_EQ(owner->ComponentCount(), 3);

  delete owner;

  // Each destructor body runs before the components its object still owns go.
  EXPECT_EQ(destroyed, (std::vector<int>{0, 3, 2, 21, 1}));
}

TEST(ComponentTest, ComponentDestroyedFirstLeavesItsOwnersList) {
  std::vector<int> destroyed;
  auto* owner = new Tracked(nullptr, 0, destroyed);
  auto* first = new Tracked(owner, 1, destroyed);
  auto* second = new Tracked(owner, 2, destroyed);

  delete first;
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), second);

  delete owner;  // frees only what is left, once
  EXPECT_EQ(destroyed, (std::vector<int>{1, 0, 2}));
}

TEST(ComponentTest, ClosureCallsTheMemberOfItsObject) {
  struct Receiver {
    void Handle(TObject* sender) { received = sender; }
    TObject* received = nullptr;
  } receiver;
  TComponent sender(nullptr);
  TNotifyEvent event = Closure(&receiver, &Receiver::Handle);
  event(&sender);
  EXPECT_EQ(receiver.received, &sender);
}

}  // namespace
