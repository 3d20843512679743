#pragma once
// Failures of the system's functions, told in the system's own words.

#include <string>

namespace win32 {

// Throws Exception with `what` and the text of the calling thread's last error.
[[noreturn]] void ThrowLastError(const std::string& what);

}  // namespace win32
