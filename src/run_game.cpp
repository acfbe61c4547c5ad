#include "run_game.h"

#include <cstdio>

#include "app/application.h"
#include "game/screen/game_screen.h"
#include "menus/input_test_screen.h"
#include "menus/menu_screens.h"
#include "sound/sound.h"
#include "sound/sound_mixer.h"

namespace {

ScreenFactory MakeScreenFactory(bool inputTest) {
  ScreenFactory factory;
  RegisterMenuScreens(factory);
  RegisterGameScreen(factory);
  if (inputTest) factory.intro = &CreateInputTestScreen;
  return factory;
}

}  // namespace

int RunGame(Platform* platform, const GameRunOptions& options) {
  const ScreenFactory factory = MakeScreenFactory(options.inputTest);
  auto application = std::make_unique<Application>(platform, factory);
  if (options.makeSettings) {
    // The application has loaded its own settings file already; these replace them.
    application->settings = options.makeSettings();
    application->settings->Load();
  }
  if (!application->Create(u"KestrelR", u"Kestrel Run")) {
    if (application->anotherCopyRuns()) return 0;  // the running copy has come to the front
    std::fprintf(stderr, "kestrel-run: cannot open the display\n");
    return 1;
  }
  if (!options.trace.empty() && !application->OpenTrace(options.trace)) {
    std::fprintf(stderr, "kestrel-run: cannot write %s\n", options.trace.c_str());
    return 2;
  }
  if (!options.record.empty() && !application->inputRecorder.Open(options.record)) {
    std::fprintf(stderr, "kestrel-run: cannot write %s\n", options.record.c_str());
    return 2;
  }
  // Every sound of the program plays through the platform's audio output.
  SoundMixer::Instance().SetOutput(platform->Audio());
  if (options.quickStart.mission.empty()) {
    application->Init();
  } else {
    application->LoadContent();
    std::string error;
    GameScreen* game = CreateQuickStartScreen(application.get(), options.quickStart, &error);
    if (game == nullptr) {
      std::fprintf(stderr, "kestrel-run: %s\n", error.c_str());
      application->Destroy();
      SoundMixer::Instance().SetOutput(nullptr);
      return 2;
    }
    application->Start(game);
  }
  // The start-up sound, once, whatever the settings say; it keeps the audio output open until
  // it is released at shutdown.
  Sound startupSound;
  startupSound.LoadFromResource(140);
  startupSound.Play(false);
  const int exitCode = application->Run();
  application->Exit();
  startupSound.Release();
  application->Destroy();
  application.reset();
  SoundMixer::Instance().SetOutput(nullptr);
  return exitCode;
}

