/*
 * Turns a system error code into an exception message: the caller's words, a colon, then the
 * system's text or, lacking that, the number.
 */
#include "win32/SystemError.h"

#include "vcl/SysUtils.h"
#include "win32/Utf16.h"
#include "win32/WindowsApi.h"

namespace win32 {

namespace {

std::string MessageOf(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates this buffer, hence the LocalFree once the text is copied.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", length);
  LocalFree(text);
  // System messages end in a full stop and line break: "Access is denied.\r\n" becomes "Access is
  // denied".
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : Utf8(message);
}

}  // namespace

void ThrowLastError(const std::string& what) { throw Exception(what + ": " + MessageOf(GetLastError())); }

}  // namespace win32
