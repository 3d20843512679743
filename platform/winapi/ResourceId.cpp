/*
 * Decides whether a stored resource id, a number or a text, is the one a Win32 style query asks
 * for. The query is first tried as a number, either packed into the pointer or written as "#123",
 * and only otherwise compared as text.
 */
#include "winapi/ResourceId.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "winapi/Resources.h"

namespace winapi {

namespace {

std::optional<std::uint16_t> IntegerId(LPCSTR query) {
  if (IS_INTRESOURCE(query)) {
    return static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(query));
  }
  if (query[0] != '#') {
    return std::nullopt;
  }
  const std::string_view digits(query + 1);
  std::uint16_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // "#12" gives 12, while "#", "#12x" and "#70000", which overflows 16 bits, all end here.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::uint16_t{0};  // a malformed "#..." is no valid id; 0 matches nothing
  }
  return id;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool Matches(const ResourceId& stored, LPCSTR query) {
  if (query == nullptr) {
    return false;
  }
  if (const auto id = IntegerId(query)) {
    // A numeric query never falls back to text, so a malformed "#..." cannot match a stored name.
    return stored.text == nullptr && *id != 0 && stored.number == *id;
  }
  return stored.text != nullptr && *query != '\0' && EqualIgnoringAsciiCase(stored.text, query);
}

}  // namespace winapi
