#pragma once
// How long a word that a new one cuts off takes to fade out: long enough that the cut does not click,
// short enough not to be heard as a fade. Every sound device fades by this one figure.

namespace audio {

constexpr int kFadeMilliseconds = 5;

}  // namespace audio
