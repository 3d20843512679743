#pragma once
// The program's text is UTF-8; the system's wide functions take UTF-16.

#include <string>
#include <string_view>

namespace win32 {

// Malformed UTF-8 becomes the replacement character rather than an error: a caption shows what it can.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace win32
