// Device messages waiting for the game, as the desktop and browser back-ends collect them from
// their events between two passes of the main loop.
//
// Two rules of the handheld are kept here. A key is released as the device key it was pressed
// as: the arrows are turned in landscape mode, and the orientation may change while a key is
// held. A stylus that goes down and up between two passes still gives the game one tick with it
// down: the lift waits for the next pass.
#pragma once

#include <deque>
#include <map>

#include "platform/key_mapping.h"
#include "platform/platform.h"

// `Source` names a physical key: a scancode, a controller button, a browser key code.
template <typename Source>
class DeviceMessageQueue {
 public:
  // A key pressed or released; `deviceKey` is the key as the player means it, turned here for
  // landscape. The release of a key that was never pressed for the game is dropped.
  void QueueKey(bool down, const Source& source, uint16_t deviceKey, bool landscape) {
    PlatformEvent event{down ? EventKind::KeyDown : EventKind::KeyUp};
    if (down) {
      event.virtualKey = landscape ? TurnArrowKeyForLandscape(deviceKey) : deviceKey;
      held_[source] = event.virtualKey;
    } else {
      auto held = held_.find(source);
      if (held == held_.end()) return;
      event.virtualKey = held->second;
      held_.erase(held);
    }
    pending_.push_back(event);
  }

  // Lets go of every key held, for a window or page that loses the focus and so hears no
  // key-ups.
  void ReleaseHeldKeys() {
    while (!held_.empty()) QueueKey(false, held_.begin()->first, 0, false);
  }

  void Push(const PlatformEvent& event) { pending_.push_back(event); }
  bool Empty() const { return pending_.empty(); }

  // A new pass of the main loop (or a wait, in which no tick runs): a lift held back may come.
  void StartPass() { penWentDown_ = false; }

  // The next message for the game; false when none is waiting or the next one is a lift that
  // must wait for the next pass.
  bool Take(PlatformEvent* event) {
    if (pending_.empty()) return false;
    if (pending_.front().kind == EventKind::PenUp && penWentDown_) return false;
    *event = pending_.front();
    pending_.pop_front();
    if (event->kind == EventKind::PenDown) penWentDown_ = true;
    return true;
  }

 private:
  std::deque<PlatformEvent> pending_;
  std::map<Source, uint16_t> held_;  // the device key each held source was pressed as
  bool penWentDown_ = false;         // the stylus went down in this pass
};
