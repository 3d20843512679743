/*
 * Answers the Win32 resource calls from a table that UseResources installs. FindResourceA gives
 * out the address of a table entry as its handle; LoadResource and SizeofResource look that
 * address up again, and LoadResource answers with the address of the entry's bytes, which
 * LockResource checks against the table in turn. The table is held as a view, so its storage must
 * outlive its use here. Results pass through Reported, where an observer may replace them.
 */
#include "winapi/Resources.h"

#include <algorithm>
#include <string>

#include "winapi/EmbeddedResources.h"
#include "winapi/ReportedCall.h"
#include "winapi/ResourceId.h"

namespace winapi {

// The integer test has to come first: an id such as 16 is a small pointer value that cannot be
// read as text. Null passes the same test and is reported as 0.
ApiValue ResourceArgument(LPCSTR resource) {
  if (IS_INTRESOURCE(resource)) {
    return AsNumber(resource);
  }
  return std::string(resource);
}

namespace {

std::span<const EmbeddedResource> usedResources;

}  // namespace

// Replacing the table makes handles from the previous one unknown, since lookups compare addresses
// with the current entries.
void UseResources(std::span<const EmbeddedResource> table) { usedResources = table; }

std::span<const EmbeddedResource> EmbeddedResources() { return usedResources; }

namespace {

// Handles given out are addresses inside the table, so a handle from anywhere else is recognised
// and refused rather than followed.
const EmbeddedResource* Entry(HRSRC resource) {
  const auto table = EmbeddedResources();
  const auto found = std::find_if(table.begin(), table.end(), [resource](const EmbeddedResource& entry) {
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&entry)) == resource;
  });
  return found == table.end() ? nullptr : &*found;
}

// Only the start address of an entry's bytes counts; a pointer further into a resource is refused.
bool IsLoadedResource(HGLOBAL loaded) {
  const auto table = EmbeddedResources();
  return loaded != nullptr && std::any_of(table.begin(), table.end(), [loaded](const EmbeddedResource& entry) {
           return static_cast<const void*>(entry.bytes) == loaded;
         });
}

HRSRC Find(HMODULE module, LPCSTR name, LPCSTR type) {
  if (module != nullptr) {
    return nullptr;
  }
  // The first match in table order wins, so a later entry with the same type and name is never
  // found.
  for (const EmbeddedResource& entry : EmbeddedResources()) {
    if (Matches(entry.type, type) && Matches(entry.name, name)) {
      return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&entry));
    }
  }
  return nullptr;
}

const EmbeddedResource* EntryInModule(HMODULE module, HRSRC resource) {
  return module == nullptr ? Entry(resource) : nullptr;
}

}  // namespace

}  // namespace winapi

using winapi::ApiFunction;
using winapi::AsNumber;
using winapi::Reported;
using winapi::ResourceArgument;

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  return Reported(ApiFunction::FindResourceA, winapi::Find(module, name, type), [&] {
    return std::vector<winapi::ApiValue>{AsNumber(module), ResourceArgument(name), ResourceArgument(type)};
  });
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const auto* entry = winapi::EntryInModule(module, resource);
  // Resources need no loading: the handle is the address of the bytes in the executable, as in Win32.
  HGLOBAL loaded = entry ? const_cast<std::uint8_t*>(entry->bytes) : nullptr;
  return Reported(ApiFunction::LoadResource, loaded, [&] {
    return std::vector<winapi::ApiValue>{AsNumber(module), AsNumber(resource)};
  });
}

LPVOID LockResource(HGLOBAL loaded) {
  LPVOID bytes = winapi::IsLoadedResource(loaded) ? loaded : nullptr;
  return Reported(ApiFunction::LockResource, bytes, [&] { return std::vector<winapi::ApiValue>{AsNumber(loaded)}; });
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const auto* entry = winapi::EntryInModule(module, resource);
  // The size is stored behind a pointer in the entry, so it is read only once the entry is known
  // to exist.
  return Reported(ApiFunction::SizeofResource, entry ? *entry->size : DWORD{0}, [&] {
    return std::vector<winapi::ApiValue>{AsNumber(module), AsNumber(resource)};
  });
}

BOOL FreeResource(HGLOBAL loaded) {
  return Reported(ApiFunction::FreeResource, BOOL{FALSE}, [&] { return std::vector<winapi::ApiValue>{AsNumber(loaded)}; });
}
