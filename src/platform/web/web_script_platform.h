// An input script run in the browser exactly as a headless run runs it: the simulated clock,
// the script's input and its screenshots, so that both give the same frames. The frames are also
// put on the canvas, and the browser gets control back about once an animation frame so that
// the page stays alive and shows them.
//
// Each screenshot the script takes also keeps what the canvas showed at that moment, as
// Module.kestrelCanvasShots[path] (RGBA pixels with their size), so the page's own presentation
// can be checked against the game's frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"

class WebScriptPlatform : public HeadlessPlatform {
 public:
  WebScriptPlatform();
  ~WebScriptPlatform() override;

  void EndDraw() override;
  void SetLandscape(bool landscape) override;
  void BeginPass() override;
  void SetScriptHost(ScriptHost* host) override;

 private:
  class CanvasKeepingHost;

  void ShowFrame();

  std::vector<uint8_t> rgba_;
  uint32_t lastBreakMs_ = 0;
  std::unique_ptr<CanvasKeepingHost> host_;
};
