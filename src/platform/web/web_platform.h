// The browser back-end: the game in a page, on a canvas.
//
// The frame is put on the canvas at the end of each draw, turned as the player holds the device
// and scaled by whole factors with crisp pixels. Keys, mouse and touch (the stylus) arrive as
// the page's events; the main loop's passes follow the browser's animation frames, each pass
// waiting in BeginPass for the next one. Sound plays through Web Audio. Screenshots the game
// writes to the documents folder of the in-memory file system are offered as downloads. The page
// may ask the running game for its state line (Module.kestrelDescribeState(), the JSON that a
// scripted run's `state` prints).
#pragma once

#include <memory>

#include "platform/platform.h"

std::unique_ptr<Platform> CreateWebPlatform();
