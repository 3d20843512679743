/*
 * Passes PCM sound to the page as raw samples with a frame count, channels, bit depth and rate.
 * Play and Stop share one fade length, and playback state is asked of the page rather than kept
 * here. PrepareRecordings walks the embedded resources separately and needs no device.
 */
#include "web/WebSoundDevice.h"

#include <cstring>

#include "audio/Fade.h"
#include "web/Page.h"
#include "winapi/EmbeddedResources.h"
#include "winapi/WaveReader.h"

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

bool WebSoundDevice::Play(const winapi::PcmClip& clip) {
  // A frame is one sample for every channel: 44100 bytes of 16-bit stereo, at 4 bytes a frame,
  // make 11025 frames.
  const int frames = static_cast<int>(clip.samples.size() / clip.format.BytesPerFrame());
  return kordevan_audio_play(clip.samples.data(), frames, clip.format.channels, BitsOf(clip.format.encoding),
                             clip.format.samplesPerSecond, audio::kFadeMilliseconds);
}

void WebSoundDevice::Stop() { kordevan_audio_stop(audio::kFadeMilliseconds); }

bool WebSoundDevice::Sounding() const { return kordevan_audio_sounding(); }

void PrepareRecordings() {
  for (const winapi::EmbeddedResource& resource : winapi::EmbeddedResources()) {
    // The text pointer is tested first because strcmp must not be given null.
    if (!resource.type.text || std::strcmp(resource.type.text, "WAVE") != 0) continue;
    const auto wave = winapi::ReadWave({resource.bytes, *resource.size});
    // Unreadable recordings are passed over, and a zero blockAlign would divide by zero below.
    if (!wave || wave->format.blockAlign == 0) continue;
    const int frames = static_cast<int>(wave->samples.size() / wave->format.blockAlign);
    kordevan_audio_prepare(wave->samples.data(), frames, wave->format.channels, wave->format.bitsPerSample,
                           static_cast<int>(wave->format.samplesPerSecond));
  }
}

}  // namespace web
