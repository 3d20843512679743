/*
 * Registers the application's name, taken from the executable's path, with a factory for the
 * Windows platform.
 */
#include "win32/Win32Backend.h"

#include <memory>
#include <string>

#include "vcl/Forms.h"
#include "win32/Utf16.h"
#include "win32/Win32Platform.h"

namespace win32 {

namespace {

// The executable's file name without its directory and extension.
std::string ProgramName() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length;
  // A result equal to the buffer's size means the path was cut off, so the buffer doubles until it
  // fits.
  while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
    path.resize(path.size() * 2);
  }
  path.resize(length);
  // With no separator, npos + 1 wraps to 0, the whole path.
  const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
  const std::size_t extension = path.rfind(L'.');
  // A dot in a directory does not count: `C:\v1.2\Board` gives "Board".
  const std::size_t nameEnd = extension != std::wstring::npos && extension > nameStart ? extension : path.size();
  return Utf8(path.substr(nameStart, nameEnd - nameStart));
}

}  // namespace

void InstallBackend() {
  Application->UseBackend({ProgramName(), [] { return std::make_unique<Win32Platform>(); }});
}

}  // namespace win32
