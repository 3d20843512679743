#pragma once
// Reading back what the build embedded, and the committed files it was made from.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "winapi/Resources.h"

namespace embedtest {

// The bytes of a resource, found and locked as the program finds and locks its recordings; empty
// when any step fails.
inline std::span<const std::uint8_t> ResourceBytes(LPCSTR name, LPCSTR type) {
  HRSRC info = FindResourceA(nullptr, name, type);
  HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    return {};
  }
  return {static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, info)};
}

inline std::vector<std::uint8_t> SourceFile(const std::string& relativePath) {
  std::ifstream in(std::string(KORDEVAN_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | static_cast<std::uint32_t>(Le16(b, at + 2)) << 16;
}

inline std::string Id(std::span<const std::uint8_t> b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

}  // namespace embedtest
