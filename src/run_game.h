// One run of the game on a platform, from opening the display to shutdown: shared by the
// desktop and headless program (main.cpp) and the browser build (web_main.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/settings.h"
#include "game/screen/quick_start.h"
#include "platform/platform.h"

// Settings that start at the defaults and are never written: soaks and scripted runs neither
// depend on the player's settings nor change them.
class UnsavedSettings : public Settings {
 public:
  bool Load() override { return SettingsStore::Load(); }
  bool Save() override { return SettingsStore::Save(); }
};

struct GameRunOptions {
  bool inputTest = false;  // the intro is replaced by the screen that echoes keys and taps
  std::string trace;       // the flight recorder's file, or empty
  std::string record;      // the run's input as a script, or empty
  QuickStartChoice quickStart;  // a mission name: straight into it
  // Makes the settings store of the run; empty: the player's settings file.
  std::function<std::unique_ptr<Settings>()> makeSettings;
};

// The exit status: 0 when the game ended as the player (or the script) asked, 1 when there is
// no display, 2 when a file named in the options cannot be written or the quick start names
// something unknown, else what the platform reports.
int RunGame(Platform* platform, const GameRunOptions& options);
