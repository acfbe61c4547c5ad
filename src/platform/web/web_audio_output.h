// The audio output of the browser build: Web Audio, fed the mixer's buffers.
//
// Each buffer written is scheduled to play right after the one before it on an AudioContext
// running at the mixer's rate (22050 Hz). There is no audio thread: the platform calls Poll once
// a pass of the main loop, and Poll reports, in order, the buffers whose playing has ended, so
// the completion routine runs on the main thread between ticks. Browsers start an AudioContext
// only after the player has pressed or tapped something; until then the buffers wait, queued.
// The volume is applied to each buffer as it is written, so a change is heard once the buffers
// already queued (about half a second) have played.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/audio_output.h"

class WebAudioOutput : public AudioOutput {
 public:
  ~WebAudioOutput() override { Close(); }

  bool Open(const AudioFormat& format, uint32_t bufferCount, uint32_t bufferBytes, AudioBufferDone onDone,
            void* context) override;
  bool Write(uint32_t bufferIndex, const uint8_t* bytes, uint32_t size) override;
  void SetVolume(uint32_t volume) override { volume_ = volume; }
  void Close() override;

  // Reports the buffers that have finished playing to the completion routine.
  void Poll();

 private:
  bool open_ = false;
  uint16_t channels_ = 0;
  uint32_t bufferBytes_ = 0;
  uint32_t volume_ = 0xFFFFFFFF;
  AudioBufferDone onDone_ = nullptr;
  void* context_ = nullptr;
  std::vector<bool> queued_;
  std::deque<uint32_t> playing_;  // buffer indices in the order they play
  std::vector<uint8_t> scaled_;
};
