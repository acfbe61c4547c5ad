// kestrel-run in a browser. The page's loader (src/platform/web/page/loader.js) fetches the
// content packs into the in-memory file system, then calls main with what the page's address
// asks for:
//
//   (nothing)                                  the game, from the intro
//   --mission NAME [--chopper NAME] [--weapon NAME]...
//                                              straight into a mission
//   --script FILE [QUICK START]                an input script, run as a headless run runs it
//                                              (simulated clock, PNG screenshots into the
//                                              in-memory file system), its frames shown
//
// The player's settings live in the page's local storage under the names and values of the
// settings file; a scripted run starts from the defaults and keeps nothing.
#include <cstdio>
#include <memory>
#include <string>

#include "app/settings.h"
#include "app/settings_file.h"
#include "content/ini.h"
#include "core/memory.h"
#include "core/wide_string.h"
#include "platform/files.h"
#include "platform/headless/headless_script.h"
#include "platform/web/browser.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_script_platform.h"
#include "run_game.h"

namespace {

constexpr char kSettingsSection[] = "Kestrel Run";

// The settings file, mirrored in local storage: loading writes the stored values into the
// game's section of the file first; saving copies the section's lines back.
class LocalStorageSettings : public Settings {
 public:
  bool Load() override {
    std::string body;
    for (const auto& [key, value] : browser::LocalStorageItems()) body += key + "=" + value + "\n";
    // The in-memory file system starts empty: the file's folder is made first.
    if (!body.empty() && MakeDirectories(path().substr(0, path().rfind('/')))) {
      WriteIniSection(path(), kSettingsSection, body);
    }
    return Settings::Load();
  }

  bool Save() override {
    if (!Settings::Save()) return false;
    std::string bytes;
    IniDocument document;
    if (!ReadWholeFile(path(), &bytes)) return true;
    document.LoadFromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    const IniSection* section = document.FindSection(WideFromUtf8(kSettingsSection).c_str());
    if (section == nullptr) return true;
    for (uint32_t i = 0; i < section->keys.Count(); ++i) {
      const IniKey* key = section->keys[i];
      if (key->values.Empty() || key->values[0]->text == nullptr) continue;
      browser::SetLocalStorageItem(Utf8FromWide(key->name), Utf8FromWide(key->values[0]->text));
    }
    return true;
  }
};

struct WebOptions {
  std::string script;
  GameRunOptions run;
};

bool ParseOptions(int argc, char** argv, WebOptions* options) {
  QuickStartChoice& quick = options->run.quickStart;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    if (arg == "--script") {
      options->script = argv[++i];
    } else if (arg == "--mission") {
      quick.mission = argv[++i];
    } else if (arg == "--chopper") {
      quick.chopper = argv[++i];
    } else if (arg == "--weapon") {
      quick.weapons.push_back(argv[++i]);
    } else {
      return false;
    }
  }
  return !quick.mission.empty() || (quick.chopper.empty() && quick.weapons.empty());
}

void ShowOutOfMemory() { std::fprintf(stderr, "Kestrel Run: out of memory\n"); }

int Run(int argc, char** argv) {
  WebOptions options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "kestrel-run: the page asked for something it cannot do\n");
    return 2;
  }
  MemoryHooks hooks;
  hooks.showOutOfMemory = &ShowOutOfMemory;
  SetMemoryHooks(hooks);

  if (options.script.empty()) {
    options.run.makeSettings = [] { return std::make_unique<LocalStorageSettings>(); };
    const std::unique_ptr<Platform> platform = CreateWebPlatform();
    return RunGame(platform.get(), options.run);
  }
  HeadlessScript script;
  std::string error;
  if (!script.Load(options.script, &error)) {
    std::fprintf(stderr, "kestrel-run: %s\n", error.c_str());
    return 2;
  }
  // From the defaults, as headless runs start, so that both give the same frames.
  options.run.makeSettings = [] { return std::make_unique<UnsavedSettings>(); };
  WebScriptPlatform platform;
  platform.AttachInput(&script);
  return RunGame(&platform, options.run);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
  browser::ReportFinished(status);
  return status;
}
