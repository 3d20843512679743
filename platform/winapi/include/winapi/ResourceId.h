#pragma once
// How a resource type or name given to the resource functions matches a stored one.

#include "winapi/EmbeddedResources.h"
#include "winapi/WinDef.h"

namespace winapi {

// Win32's rules: an integer id (MAKEINTRESOURCEA, or a string "#<decimal>") matches the same id; any
// other string matches a stored string equal to it without regard to ASCII case. A null or empty
// query matches nothing.
bool Matches(const ResourceId& stored, LPCSTR query);

}  // namespace winapi
