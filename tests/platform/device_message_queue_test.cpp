// The message queue of the desktop and browser back-ends: keys released as they were pressed,
// and a quick tap's lift held back for one pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device_message_queue.h"

namespace {

std::vector<PlatformEvent> TakeAll(DeviceMessageQueue<std::string>& queue) {
  std::vector<PlatformEvent> taken;
  PlatformEvent event;
  while (queue.Take(&event)) taken.push_back(event);
  return taken;
}

TEST(DeviceMessageQueue, AKeyIsReleasedAsTheDeviceKeyItWasPressedAs) {
  DeviceMessageQueue<std::string> queue;
  queue.QueueKey(true, "ArrowUp", DeviceKey::Up, true);    // landscape: up is the device's left
  queue.QueueKey(false, "ArrowUp", DeviceKey::Up, false);  // released after turning back
  queue.QueueKey(false, "Enter", DeviceKey::Action, false);  // never pressed for the game
  const auto taken = TakeAll(queue);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].kind, EventKind::KeyDown);
  EXPECT_EQ(taken[0].virtualKey, DeviceKey::Left);
  EXPECT_EQ(taken[1].kind, EventKind::KeyUp);
  EXPECT_EQ(taken[1].virtualKey, DeviceKey::Left);
}

TEST(DeviceMessageQueue, ReleasingHeldKeysLetsGoOfEachOnce) {
  DeviceMessageQueue<std::string> queue;
  queue.QueueKey(true, "ArrowLeft", DeviceKey::Left, false);
  queue.QueueKey(true, "Space", DeviceKey::Action, false);
  queue.QueueKey(true, "Space", DeviceKey::Action, false);  // a repeat is one more key-down
  queue.ReleaseHeldKeys();
  queue.ReleaseHeldKeys();
  const auto taken = TakeAll(queue);
  ASSERT_EQ(taken.size(), 5u);
  EXPECT_EQ(taken[3].kind, EventKind::KeyUp);
  EXPECT_EQ(taken[4].kind, EventKind::KeyUp);
  EXPECT_NE(taken[3].virtualKey, taken[4].virtualKey);
}

TEST(DeviceMessageQueue, AQuickTapKeepsTheStylusDownUntilTheNextPass) {
  DeviceMessageQueue<std::string> queue;
  queue.StartPass();
  queue.Push(PlatformEvent{EventKind::PenDown, 0, 10, 20});
  queue.Push(PlatformEvent{EventKind::PenUp, 0, 10, 20});
  const auto first = TakeAll(queue);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, EventKind::PenDown);
  EXPECT_FALSE(queue.Empty());
  queue.StartPass();
  const auto second = TakeAll(queue);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].kind, EventKind::PenUp);
}

}  // namespace
