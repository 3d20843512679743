#include "sdl/SdlSoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <bit>

namespace sdl {

namespace {

constexpr int kMostBufferFrames = 512;
// Past its expected end, how long a sound may keep a synchronous caller waiting on a stalled device.
constexpr auto kStallAllowance = std::chrono::seconds(1);

SDL_AudioFormat SdlFormat(SampleEncoding encoding) {
  switch (encoding) {
    case SampleEncoding::kUnsigned8: return AUDIO_U8;
    case SampleEncoding::kSigned16: return AUDIO_S16LSB;
    case SampleEncoding::kSigned32: return AUDIO_S32LSB;
  }
  return AUDIO_S16LSB;
}

// At most 512 frames and about 25 ms, so that a click is heard within one short buffer at any rate.
Uint16 BufferFrames(int samplesPerSecond) {
  const int frames = std::min(kMostBufferFrames, std::max(samplesPerSecond / 40, 16));
  return static_cast<Uint16>(std::bit_floor(static_cast<unsigned>(frames)));
}

std::chrono::milliseconds Length(const winapi::PcmClip& clip) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(clip.Seconds() * 1000.0) + audio::kFadeMilliseconds);
}

}  // namespace

void FillDeviceBuffer(void* self, std::uint8_t* buffer, int length) {
  auto& device = *static_cast<SdlSoundDevice*>(self);
  device.mixer_->Render({buffer, static_cast<std::size_t>(length)});
  if (device.mixerSounding_ && !device.mixer_->Sounding()) {
    device.mixerSounding_ = false;
    device.SetSounding(false);
  }
}

SdlSoundDevice::SdlSoundDevice(std::chrono::milliseconds idleClose) : idleClose_(idleClose) {}

SdlSoundDevice::~SdlSoundDevice() { Close(); }

bool SdlSoundDevice::Takes(const PcmFormat& format) const {
  return format.samplesPerSecond > 0 && format.channels >= 1 && format.channels <= 8;
}

bool SdlSoundDevice::Play(const winapi::PcmClip& clip) {
  ForgetIfSdlWasShutDown();
  if (!Takes(clip.format) || !OpenFor(clip.format)) {
    return false;
  }
  // The hand-over: the audio thread sees the old clip or the new one, never half of either.
  SDL_LockAudioDevice(device_);
  mixer_->Start(clip.samples);
  mixerSounding_ = mixer_->Sounding();
  SetSounding(mixerSounding_);
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  const auto length = Length(clip);
  soundEnds_ = std::chrono::steady_clock::now() + length;
  idleCloseDue_ = soundEnds_ + idleClose_;
  return true;
}

void SdlSoundDevice::Stop() {
  ForgetIfSdlWasShutDown();
  if (device_ == 0) {
    return;
  }
  SDL_LockAudioDevice(device_);
  mixer_->Stop();
  SDL_UnlockAudioDevice(device_);
}

bool SdlSoundDevice::Sounding() const {
  std::lock_guard lock(soundingMutex_);
  return sounding_;
}

void SdlSoundDevice::WaitUntilSilent() {
  std::unique_lock lock(soundingMutex_);
  silence_.wait_until(lock, soundEnds_ + kStallAllowance, [this] { return !sounding_; });
}

void SdlSoundDevice::Close() {
  ForgetIfSdlWasShutDown();
  idleCloseDue_.reset();
  CloseDevice();
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
  }
}

void SdlSoundDevice::CloseIfIdle() {
  if (idleCloseDue_ && std::chrono::steady_clock::now() >= *idleCloseDue_) {
    Close();
  }
}

bool SdlSoundDevice::OpenFor(const PcmFormat& format) {
  // A device that went away reports itself stopped (this device is never paused once started).
  if (device_ != 0 && (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED || mixer_->Format() != format)) {
    CloseDevice();
  }
  if (device_ != 0) {
    return true;
  }
  if (!audioStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      return false;
    }
    audioStarted_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = format.samplesPerSecond;
  wanted.format = SdlFormat(format.encoding);
  wanted.channels = static_cast<Uint8>(format.channels);
  wanted.samples = BufferFrames(format.samplesPerSecond);
  wanted.callback = FillDeviceBuffer;
  wanted.userdata = this;
  mixer_.emplace(format);
  // No changes allowed: the device takes the clip's format as it is and SDL converts for the hardware.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    mixer_.reset();
    Close();
    return false;
  }
  return true;
}

void SdlSoundDevice::CloseDevice() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns once the audio thread has stopped
    device_ = 0;
  }
  mixer_.reset();
  mixerSounding_ = false;
  SetSounding(false);
}

// Whoever shuts SDL down (SDL_Quit at exit, say) takes the device with it.
void SdlSoundDevice::ForgetIfSdlWasShutDown() {
  if (audioStarted_ && SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    audioStarted_ = false;
    device_ = 0;
    idleCloseDue_.reset();
    mixer_.reset();
    mixerSounding_ = false;
    SetSounding(false);
  }
}

void SdlSoundDevice::SetSounding(bool sounding) {
  {
    std::lock_guard lock(soundingMutex_);
    sounding_ = sounding;
  }
  if (!sounding) {
    silence_.notify_all();
  }
}

}  // namespace sdl
