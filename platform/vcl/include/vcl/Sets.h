#pragma once
// A small set of enumeration values, written `TFontStyles() << fsBold` as in the component framework.

#include <cstdint>

template <typename Enum>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet& operator<<(Enum value) {
    bits_ |= Bit(value);
    return *this;
  }
  constexpr TSet& operator>>(Enum value) {
    bits_ &= ~Bit(value);
    return *this;
  }
  constexpr bool Contains(Enum value) const { return (bits_ & Bit(value)) != 0; }
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr std::uint32_t Bit(Enum value) { return std::uint32_t{1} << static_cast<unsigned>(value); }
  std::uint32_t bits_ = 0;
};
