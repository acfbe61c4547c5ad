#include "platform/web/web_platform.h"

#include <dirent.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/device_message_queue.h"
#include "platform/files.h"
#include "platform/key_mapping.h"
#include "platform/web/browser.h"
#include "platform/web/web_audio_output.h"
#include "platform/web/web_frame.h"
#include "platform/web/web_input.h"

namespace {

constexpr int32_t kDisplayWidth = 240;
constexpr int32_t kDisplayHeight = 320;
constexpr const char* kCanvas = "#canvas";

class WebPlatform;
WebPlatform* gRunningPlatform = nullptr;  // the one whose game answers kestrel_describe_state

class WebPlatform : public Platform {
 public:
  WebPlatform() : frame_(kDisplayWidth * kDisplayHeight, 0) { gRunningPlatform = this; }
  ~WebPlatform() override {
    audio_.Close();
    CloseDisplay();
    gRunningPlatform = nullptr;
  }

  // Every tab plays a game of its own.
  bool ClaimSingleInstance() override { return true; }

  bool OpenDisplay(DisplayProperties* properties) override {
    documents_ = DocumentsDirectory();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebPlatform::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebPlatform::OnKey);
    emscripten_set_mousedown_callback(kCanvas, this, true, &WebPlatform::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, true, &WebPlatform::OnMouse);
    // A press that ends off the canvas still lifts the stylus.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, &WebPlatform::OnMouse);
    emscripten_set_touchstart_callback(kCanvas, this, true, &WebPlatform::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, &WebPlatform::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, &WebPlatform::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, &WebPlatform::OnTouch);
    emscripten_set_visibilitychange_callback(this, true, &WebPlatform::OnVisibility);
    open_ = true;
    // The page is in front when the game starts, as a window that opens takes the focus.
    queue_.Push(PlatformEvent{EventKind::FocusGained});
    ShowFrame();
    *properties = RowMajorFrameBuffer(kDisplayWidth, kDisplayHeight);
    return true;
  }

  void CloseDisplay() override {
    if (!open_) return;
    open_ = false;
    emscripten_html5_remove_all_event_listeners();
  }

  uint8_t* BeginDraw() override {
    if (!open_ || suspended_) return nullptr;
    return reinterpret_cast<uint8_t*>(frame_.data());
  }

  void EndDraw() override { ShowFrame(); }
  void Suspend() override { suspended_ = true; }
  void Resume() override { suspended_ = false; }

  void SetLandscape(bool landscape) override {
    if (landscape == landscape_) return;
    landscape_ = landscape;
    ShowFrame();
  }

  void BeginPass() override {
    queue_.StartPass();
    browser::WaitForAnimationFrame();
    audio_.Poll();
    OfferScreenshots();
  }

  bool PollEvent(PlatformEvent* event) override { return queue_.Take(event); }

  void WaitEvent(PlatformEvent* event) override {
    queue_.StartPass();  // no tick runs while the game waits: nothing to hold back for
    while (queue_.Empty()) {
      browser::WaitForAnimationFrame();
      audio_.Poll();
    }
    queue_.Take(event);
  }

  uint32_t Milliseconds() override { return browser::Milliseconds(); }

  AudioOutput* Audio() override { return &audio_; }

  // The game describes itself through this host, for the page (and its tests) to ask.
  void SetScriptHost(ScriptHost* host) override { host_ = host; }
  std::string DescribeState() const { return host_ != nullptr ? host_->DescribeState() : "{}"; }

 private:
  int32_t PictureWidth() const { return landscape_ ? kDisplayHeight : kDisplayWidth; }
  int32_t PictureHeight() const { return landscape_ ? kDisplayWidth : kDisplayHeight; }

  void ShowFrame() {
    FrameToRgba(frame_.data(), kDisplayWidth, kDisplayHeight, landscape_, &rgba_);
    browser::ShowPicture(rgba_.data(), PictureWidth(), PictureHeight());
  }

  // Screenshots land in the in-memory documents folder; each is handed to the player as a
  // download and removed, so the folder never fills.
  void OfferScreenshots() {
    DIR* folder = opendir(documents_.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      struct stat info {};
      if (stat((documents_ + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(name);
    }
    closedir(folder);
    for (const std::string& name : names) {
      const std::string path = documents_ + "/" + name;
      browser::OfferDownload(path, name);
      std::remove(path.c_str());
    }
  }

  // A position on the page (client coordinates) to display pixels; false off the picture.
  bool PageToDisplay(double clientX, double clientY, PlatformEvent* event) const {
    double left = 0, top = 0, width = 0, height = 0;
    browser::CanvasBox(&left, &top, &width, &height);
    int32_t x = 0, y = 0, displayX = 0, displayY = 0;
    if (!CanvasToPicture(clientX - left, clientY - top, width, height, PictureWidth(), PictureHeight(), &x, &y)) {
      return false;
    }
    PictureToDisplay(landscape_, kDisplayHeight, x, y, &displayX, &displayY);
    event->x = static_cast<int16_t>(displayX);
    event->y = static_cast<int16_t>(displayY);
    return true;
  }

  // The stylus from the mouse's left button or the first finger on the canvas; false when the
  // event is not the stylus's (a press off the picture, a release of a press made elsewhere).
  bool QueuePen(EventKind kind, double clientX, double clientY) {
    PlatformEvent event{kind};
    const bool inside = PageToDisplay(clientX, clientY, &event);
    if (kind == EventKind::PenDown) {
      if (!inside) return false;  // a press must land on the picture
      penDown_ = true;
    } else if (kind == EventKind::PenUp) {
      if (!penDown_) return false;
      penDown_ = false;
      if (!inside) {  // lifted off the picture: where it left it
        event.x = penX_;
        event.y = penY_;
      }
    } else if (!inside) {
      return false;
    }
    penX_ = event.x;
    penY_ = event.y;
    queue_.Push(event);
    return true;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    const uint16_t deviceKey = DeviceKeyForKeyCode(key->code);
    if (deviceKey == 0) return EM_FALSE;  // the page keeps the keys the game does not use
    // Repeats arrive as further key-downs, as on the handheld.
    self->queue_.QueueKey(type == EMSCRIPTEN_EVENT_KEYDOWN, std::string(key->code), deviceKey, self->landscape_);
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && mouse->button != 0) return EM_FALSE;
    const EventKind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EventKind::PenDown
                           : type == EMSCRIPTEN_EVENT_MOUSEUP ? EventKind::PenUp
                                                              : EventKind::PenMove;
    // The page keeps its own clicks, and the pointer's moves.
    const bool stylus = self->QueuePen(kind, mouse->clientX, mouse->clientY);
    return stylus && kind != EventKind::PenMove;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touch, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    for (int i = 0; i < touch->numTouches; ++i) {
      const EmscriptenTouchPoint& point = touch->touches[i];
      if (!point.isChanged) continue;
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        if (self->finger_ >= 0) continue;  // one stylus: later fingers are ignored
        if (self->QueuePen(EventKind::PenDown, point.clientX, point.clientY)) self->finger_ = point.identifier;
      } else if (point.identifier == self->finger_) {
        const bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        self->QueuePen(lifted ? EventKind::PenUp : EventKind::PenMove, point.clientX, point.clientY);
        if (lifted) self->finger_ = -1;
      }
    }
    return EM_TRUE;  // no mouse events made up from the touches, no scrolling
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void* user) {
    auto* self = static_cast<WebPlatform*>(user);
    if (visibility->hidden) {
      self->queue_.ReleaseHeldKeys();
      self->queue_.Push(PlatformEvent{EventKind::FocusLost});
    } else {
      self->queue_.Push(PlatformEvent{EventKind::FocusGained});
    }
    return EM_FALSE;
  }

  WebAudioOutput audio_;
  ScriptHost* host_ = nullptr;
  std::vector<uint16_t> frame_;
  std::vector<uint8_t> rgba_;
  DeviceMessageQueue<std::string> queue_;  // keys by KeyboardEvent.code
  std::string documents_;
  bool open_ = false;
  bool suspended_ = false;
  bool landscape_ = false;
  bool penDown_ = false;
  int16_t penX_ = 0;
  int16_t penY_ = 0;
  long finger_ = -1;  // the touch that is the stylus
};

}  // namespace

// The game's state line (as a scripted run prints it), for Module.kestrelDescribeState. The text
// stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrel_describe_state() {
  static std::string state;
  state = gRunningPlatform != nullptr ? gRunningPlatform->DescribeState() : "{}";
  return state.c_str();
}

std::unique_ptr<Platform> CreateWebPlatform() { return std::make_unique<WebPlatform>(); }
