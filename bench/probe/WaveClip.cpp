/*
 * Reads a whole WAV file into memory, walks its chunks for the format and the samples, and then
 * measures the silence in front. A clip that is returned has at least one nonzero sample after
 * that silence, so there is something to search for.
 */
#include "WaveClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace probe {

namespace {

// The top byte is widened before its shift, as 128 or more would overflow an int.
std::uint32_t Little32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }
std::uint16_t Little16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

WaveClip LoadWaveClip(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    throw std::runtime_error(path + " is not a WAV file");
  }
  WaveClip clip;
  bool pcm16 = false;
  for (std::size_t at = 12; at + 8 <= file.size();) {
    const std::uint8_t* chunk = file.data() + at;
    const std::size_t size = Little32(chunk + 4);
    // Compared by subtraction, which cannot wrap, since the loop has made sure that the 8-byte
    // chunk header fits.
    if (size > file.size() - at - 8) break;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      pcm16 = Little16(chunk + 8) == 1 && Little16(chunk + 22) == 16;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      clip.samples.assign(chunk + 8, chunk + 8 + size);
    }
    // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!pcm16 || clip.samples.size() < 2) throw std::runtime_error(path + " is not 16-bit PCM with samples");
  std::size_t lead = 0;
  while (lead + 1 < clip.samples.size() && clip.samples[lead] == 0 && clip.samples[lead + 1] == 0) lead += 2;
  if (lead + 1 >= clip.samples.size()) throw std::runtime_error(path + " is silent");
  clip.leadingSilenceBytes = lead;
  return clip;
}

}  // namespace probe
