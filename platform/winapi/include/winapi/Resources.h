#pragma once
// The Win32 resource functions over the resources embedded in this executable at build time.
//
// A resource type or name is either a string, matched without regard to ASCII case, or an integer
// id made with MAKEINTRESOURCEA (a string "#16" means the id 16, as in Win32). The only module is the
// executable itself, passed as the null module handle. Resource bytes are part of the executable:
// they stay valid and unchanged for the life of the process.

#include "winapi/WinDef.h"

// An integer resource id in the place of a string: a pointer value below 0x10000.
inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
inline bool IS_INTRESOURCE(LPCSTR resource) { return (reinterpret_cast<ULONG_PTR>(resource) >> 16) == 0; }

// The version record's resource type.
#define RT_VERSION MAKEINTRESOURCEA(16)

// The resource of that name and type in the module, or null when there is none.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// A handle to the bytes of a found resource, or null for a resource that was not found in the module.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The first byte of a loaded resource, or null for a handle that LoadResource did not give.
LPVOID LockResource(HGLOBAL loaded);
// The number of bytes of a found resource; 0 for a resource that was not found in the module.
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Releasing a loaded resource: the bytes are the executable's own, so nothing is freed and they stay
// readable. Returns FALSE, as Win32 does.
BOOL FreeResource(HGLOBAL loaded);
