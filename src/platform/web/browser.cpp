/*
 * Wraps each JavaScript call the web back-end needs in a plain C++ function of the browser
 * namespace: the EM_JS and EM_ASYNC_JS blocks hold the JavaScript bodies, and the functions below
 * mostly just forward to them. Data crosses through the WebAssembly heap, with pointers read or
 * written through HEAPU8 and HEAPF64 and strings converted as UTF-8. LocalStorageItems is the one
 * function that does more, parsing the text the page returns.
 */
#include "platform/web/browser.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_ASYNC_JS(void, kestrel_wait_for_animation_frame, (), {
  await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

EM_JS(void, kestrel_show_picture, (const uint8_t* rgba, int32_t width, int32_t height), {
  Module.kestrelShowPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

// Each pointer is a byte address, and shifting it right by 3 turns it into an index into HEAPF64
// (8-byte doubles), so the four outputs must be 8-byte aligned.
EM_JS(void, kestrel_canvas_box, (double* left, double* top, double* width, double* height), {
  const box = Module.canvas.getBoundingClientRect();
  HEAPF64[left >> 3] = box.left;
  HEAPF64[top >> 3] = box.top;
  HEAPF64[width >> 3] = box.width;
  HEAPF64[height >> 3] = box.height;
});

// The text is copied into memory from _malloc, and the size counts the terminating zero; the
// caller must release the copy with free.
EM_JS(char*, kestrel_local_storage_items, (), {
  const text = Module.kestrelLocalStorageText();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(void, kestrel_set_local_storage_item, (const char* key, const char* value), {
  Module.kestrelSetLocalStorageItem(UTF8ToString(key), UTF8ToString(value));
});

EM_JS(void, kestrel_offer_download, (const char* path, const char* name), {
  Module.kestrelOfferDownload(FS.readFile(UTF8ToString(path)), UTF8ToString(name));
});

EM_JS(void, kestrel_report_finished, (int status), {
  Module.kestrelFinished(status);
});
// clang-format on

namespace browser {

void WaitForAnimationFrame() { kestrel_wait_for_animation_frame(); }

// emscripten_get_now gives fractional milliseconds as a double. Narrowing through uint64_t keeps
// the low 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
uint32_t Milliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

void ShowPicture(const uint8_t* rgba, int32_t width, int32_t height) { kestrel_show_picture(rgba, width, height); }

void CanvasBox(double* left, double* top, double* width, double* height) {
  kestrel_canvas_box(left, top, width, height);
}

std::vector<std::pair<std::string, std::string>> LocalStorageItems() {
  char* text = kestrel_local_storage_items();
  std::vector<std::pair<std::string, std::string>> items;
  std::string line;
  // An item is complete only when its newline is reached, so any characters after the last newline
  // never form an item.
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '\n') {
      line += *c;
      continue;
    }
    // The line is split at its first '=', so a value may itself contain '=': "a=b=c" gives key "a"
    // and value "b=c".
    const size_t equals = line.find('=');
    items.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    line.clear();
  }
  // Matches the _malloc in kestrel_local_storage_items.
  std::free(text);
  return items;
}

void SetLocalStorageItem(const std::string& key, const std::string& value) {
  kestrel_set_local_storage_item(key.c_str(), value.c_str());
}

void OfferDownload(const std::string& path, const std::string& name) {
  kestrel_offer_download(path.c_str(), name.c_str());
}

void ReportFinished(int status) { kestrel_report_finished(status); }

}  // namespace browser
