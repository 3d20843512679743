#pragma once
// Tables of resources compiled into the executable. The build generates each table's definition (see
// cmake/EmbedResources.cmake); the process's entry hands the resource functions the one they search.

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

// The program's own resources: the recordings, the icon and the version record (kordevan_resources).
std::span<const EmbeddedResource> ProgramResources();

// The table the resource functions search, handed in before the program runs, as the platform is;
// until then no resource is found.
void UseResources(std::span<const EmbeddedResource> table);
std::span<const EmbeddedResource> EmbeddedResources();

}  // namespace winapi
