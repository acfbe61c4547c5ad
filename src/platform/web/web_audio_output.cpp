#include "platform/web/web_audio_output.h"

#include <emscripten.h>

#include <cstring>

// The JavaScript side keeps the context, the sources still to play and the end time of each
// buffer in Module.kestrelAudio (the browser tests look there too). The mixer opens and closes
// the output as sounds come and go; the context is made once and kept, since browsers allow a
// page only a few and each must wait for the player's first tap again.
// clang-format off
EM_JS(bool, kestrel_audio_open, (uint32_t rate, uint32_t channels, uint32_t buffers), {
  let audio = Module.kestrelAudio;
  if (audio && audio.rate !== rate) {
    audio.stopListening();
    audio.context.close();
    audio = null;
  }
  if (!audio) {
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return false;
    let context;
    try {
      context = new AudioContextClass({sampleRate: rate});
    } catch (error) {
      return false;
    }
    audio = {context: context, rate: rate, sources: new Set(), scheduled: 0};
    // A context may only start after the player pressed or tapped something.
    const resume = () => { if (context.state !== "running") context.resume(); };
    const events = ["pointerdown", "keydown", "touchend"];
    for (const name of events) document.addEventListener(name, resume, true);
    audio.stopListening = () => { for (const name of events) document.removeEventListener(name, resume, true); };
    Module.kestrelAudio = audio;
  }
  audio.channels = channels;
  audio.nextStart = 0;
  audio.ends = new Array(buffers).fill(0);
  return true;
});

EM_JS(void, kestrel_audio_write, (uint32_t index, const uint8_t* bytes, uint32_t size), {
  const audio = Module.kestrelAudio;
  const frames = Math.floor(size / audio.channels);
  if (frames === 0) {
    audio.ends[index] = 0;  // nothing to play: done at once
    return;
  }
  const buffer = audio.context.createBuffer(audio.channels, frames, audio.rate);
  for (let channel = 0; channel < audio.channels; ++channel) {
    const samples = buffer.getChannelData(channel);
    for (let i = 0; i < frames; ++i) samples[i] = (HEAPU8[bytes + i * audio.channels + channel] - 128) / 128;
  }
  const source = audio.context.createBufferSource();
  source.buffer = buffer;
  source.connect(audio.context.destination);
  source.onended = () => audio.sources.delete(source);
  // A short lead when the queue has run dry, so that the start is not already past.
  const start = Math.max(audio.nextStart, audio.context.currentTime + 0.02);
  source.start(start);
  audio.sources.add(source);
  audio.nextStart = start + buffer.duration;
  audio.ends[index] = audio.nextStart;
  audio.scheduled++;
});

EM_JS(bool, kestrel_audio_finished, (uint32_t index), {
  const audio = Module.kestrelAudio;
  return audio.context.currentTime >= audio.ends[index];
});

EM_JS(void, kestrel_audio_close, (), {
  const audio = Module.kestrelAudio;
  if (!audio) return;
  for (const source of audio.sources) {
    source.onended = null;
    source.stop();
  }
  audio.sources.clear();
  audio.nextStart = 0;
});
// clang-format on

bool WebAudioOutput::Open(const AudioFormat& format, uint32_t bufferCount, uint32_t bufferBytes,
                          AudioBufferDone onDone, void* context) {
  Close();
  if (format.bitsPerSample != 8 || (format.channels != 1 && format.channels != 2) || format.samplesPerSecond == 0 ||
      bufferCount == 0 || bufferBytes < format.channels) {
    return false;
  }
  if (!kestrel_audio_open(format.samplesPerSecond, format.channels, bufferCount)) return false;
  open_ = true;
  channels_ = format.channels;
  bufferBytes_ = bufferBytes;
  onDone_ = onDone;
  context_ = context;
  queued_.assign(bufferCount, false);
  playing_.clear();
  return true;
}

bool WebAudioOutput::Write(uint32_t bufferIndex, const uint8_t* bytes, uint32_t size) {
  if (!open_ || bufferIndex >= queued_.size() || size > bufferBytes_ || queued_[bufferIndex]) return false;
  scaled_.assign(bytes, bytes + size);
  ApplyDeviceVolume(scaled_.data(), size, channels_, volume_);
  kestrel_audio_write(bufferIndex, scaled_.data(), size);
  queued_[bufferIndex] = true;
  playing_.push_back(bufferIndex);
  return true;
}

void WebAudioOutput::Poll() {
  while (open_ && !playing_.empty() && kestrel_audio_finished(playing_.front())) {
    const uint32_t index = playing_.front();
    playing_.pop_front();
    queued_[index] = false;
    // The routine may write the next buffer at once.
    onDone_(context_, index);
  }
}

void WebAudioOutput::Close() {
  if (!open_) return;
  open_ = false;
  kestrel_audio_close();
  playing_.clear();
  queued_.clear();
}
