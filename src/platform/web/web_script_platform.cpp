/*
 * Extends the headless script platform for the browser. Each drawn frame and each orientation
 * change is also shown on the canvas. The script's run yields to the browser once at least 15 ms
 * of wall clock have passed, so the page keeps painting. The script host is wrapped so that each
 * screenshot request first records the canvas pixels in Module.kestrelCanvasShots under its path.
 */
#include "platform/web/web_script_platform.h"

#include <emscripten.h>

#include "platform/web/browser.h"
#include "platform/web/web_frame.h"

namespace {

// Wall-clock milliseconds of script between two visits to the browser.
constexpr uint32_t kMillisecondsBetweenBreaks = 15;

// clang-format off
EM_JS(void, kestrel_keep_canvas, (const char* path), {
  const canvas = Module.canvas;
  const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
  Module.kestrelCanvasShots[UTF8ToString(path)] = {width: pixels.width, height: pixels.height,
                                                   rgba: Array.from(pixels.data)};
});
// clang-format on

}  // namespace

// Passes the script's requests on to the game, keeping the canvas at each screenshot.
class WebScriptPlatform::CanvasKeepingHost : public ScriptHost {
 public:
  explicit CanvasKeepingHost(ScriptHost* game) : game_(game) {}
  std::string DescribeState() override { return game_->DescribeState(); }
  // The canvas is recorded first, then the result of the game's own save is returned, so the
  // canvas is kept even when that save fails.
  bool SaveScreenshotPng(const std::string& path) override {
    kestrel_keep_canvas(path.c_str());
    return game_->SaveScreenshotPng(path);
  }
  bool StartTrace(const std::string& path) override { return game_->StartTrace(path); }

 private:
  ScriptHost* game_;
};

WebScriptPlatform::WebScriptPlatform() = default;
WebScriptPlatform::~WebScriptPlatform() = default;

void WebScriptPlatform::EndDraw() {
  HeadlessPlatform::EndDraw();
  ShowFrame();
}

void WebScriptPlatform::SetLandscape(bool landscape) {
  HeadlessPlatform::SetLandscape(landscape);
  ShowFrame();
}

void WebScriptPlatform::BeginPass() {
  const uint32_t now = browser::Milliseconds();
  // The unsigned subtraction stays right when the 32-bit millisecond counter wraps. The time is
  // read again after the wait so that the waiting itself is not counted.
  if (now - lastBreakMs_ >= kMillisecondsBetweenBreaks) {
    browser::WaitForAnimationFrame();
    lastBreakMs_ = browser::Milliseconds();
  }
  HeadlessPlatform::BeginPass();
}

void WebScriptPlatform::SetScriptHost(ScriptHost* host) {
  // The wrapper is owned here and replaces any earlier one; a null host clears it, so the headless
  // platform is given null too.
  host_ = host != nullptr ? std::make_unique<CanvasKeepingHost>(host) : nullptr;
  HeadlessPlatform::SetScriptHost(host_.get());
}

void WebScriptPlatform::ShowFrame() {
  FrameToRgba(frame().data(), width(), height(), landscape(), &rgba_);
  // In landscape the picture's width and height are the display's swapped, matching the buffer
  // FrameToRgba produced.
  browser::ShowPicture(rgba_.data(), landscape() ? height() : width(), landscape() ? width() : height());
}
