/*
 * Derives sample sizes and playing time from a clip's format.
 */
#include "winapi/PcmClip.h"

namespace winapi {

std::size_t PcmFormat::BytesPerSample() const {
  switch (encoding) {
    case SampleEncoding::kUnsigned8: return 1;
    case SampleEncoding::kSigned16: return 2;
    case SampleEncoding::kSigned32: return 4;
  }
  return 0;
}

double PcmClip::Seconds() const {
  // The division into frames is integral: 88200 bytes at 4 per frame make 22050 frames, 1.0 second
  // at 22050 Hz.
  return static_cast<double>(samples.size() / format.BytesPerFrame()) / format.samplesPerSecond;
}

}  // namespace winapi
