#pragma once
// The table of resources compiled into the executable. The build generates its definition (see
// cmake/EmbedResources.cmake); the resource functions search it.

#include <cstdint>
#include <span>

namespace winapi {

// A resource type or name as stored: a string, or an integer id when `text` is null.
struct ResourceId {
  const char* text;
  std::uint16_t number;
};

struct EmbeddedResource {
  ResourceId type;
  ResourceId name;
  const std::uint8_t* bytes;
  // Measured by the assembler that embedded the bytes, so it cannot disagree with them.
  const std::uint32_t* size;
};

std::span<const EmbeddedResource> EmbeddedResources();

}  // namespace winapi
