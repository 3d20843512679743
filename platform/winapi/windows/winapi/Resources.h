#pragma once
// On Windows the program's resource calls are the system's own: FindResourceA, LoadResource,
// LockResource, SizeofResource and FreeResource from kernel32, over the executable's .rsrc section.

#include <windows.h>
