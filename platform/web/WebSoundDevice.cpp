#include "web/WebSoundDevice.h"

#include <cstring>

#include "audio/Fade.h"
#include "web/Page.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/PlayableClip.h"

namespace web {

namespace {

int BitsOf(winapi::SampleEncoding encoding) {
  switch (encoding) {
    case winapi::SampleEncoding::kUnsigned8: return 8;
    case winapi::SampleEncoding::kSigned16: return 16;
    case winapi::SampleEncoding::kSigned32: return 32;
  }
  return 0;
}

}  // namespace

// What every browser's Web Audio makes a buffer of: its standard's least range of rates, and its channels.
bool WebSoundDevice::Takes(const winapi::PcmFormat& format) const {
  return format.channels >= 1 && format.channels <= 32 && format.samplesPerSecond >= 8000 &&
         format.samplesPerSecond <= 96000;
}

bool WebSoundDevice::Play(const winapi::PcmClip& clip) {
  // A frame is one sample for every channel: 44100 bytes of 16-bit stereo, at 4 bytes a frame,
  // make 11025 frames.
  const int frames = static_cast<int>(clip.samples.size() / clip.format.BytesPerFrame());
  return kordevan_audio_play(clip.samples.data(), frames, clip.format.channels, BitsOf(clip.format.encoding),
                             clip.format.samplesPerSecond, audio::kFadeMilliseconds);
}

void WebSoundDevice::Stop() { kordevan_audio_stop(audio::kFadeMilliseconds); }

bool WebSoundDevice::Sounding() const { return kordevan_audio_sounding(); }

void PrepareRecordings(const winapi::SoundDevice& device) {
  for (const winapi::EmbeddedResource& resource : winapi::EmbeddedResources()) {
    if (!resource.type.text || std::strcmp(resource.type.text, "WAVE") != 0) continue;
    // One the device cannot play is refused, and said so, when it is asked for.
    const auto clip = winapi::CheckClip({resource.bytes, *resource.size}, device).clip;
    if (!clip) continue;
    kordevan_audio_prepare(clip->samples.data(), static_cast<int>(clip->samples.size() / clip->format.BytesPerFrame()),
                           clip->format.channels, BitsOf(clip->format.encoding), clip->format.samplesPerSecond);
  }
}

}  // namespace web
