#pragma once
// Properties in the manner of the component framework: `Panel->Color = clWhite;` writes through to the
// component, which repaints only when the value really changed.

#include <functional>
#include <utility>

// A stored value whose owner is told after every change; writing the value it already holds does nothing.
template <typename T>
class Property {
 public:
  Property(T initial, std::function<void()> changed) : value_(std::move(initial)), changed_(std::move(changed)) {}
  Property(const Property&) = delete;

  Property& operator=(const T& value) {
    if (!(value_ == value)) {
      value_ = value;
      if (changed_) changed_();
    }
    return *this;
  }
  Property& operator=(const Property& other) { return *this = other.value_; }

  operator const T&() const noexcept { return value_; }
  const T& operator()() const noexcept { return value_; }

  friend bool operator==(const Property& property, const T& value) { return property.value_ == value; }

 private:
  T value_;
  std::function<void()> changed_;
};

// A view computed from other state, read and written through the owner's functions.
template <typename T>
class AccessorProperty {
 public:
  AccessorProperty(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}
  AccessorProperty(const AccessorProperty&) = delete;

  AccessorProperty& operator=(const T& value) {
    set_(value);
    return *this;
  }
  AccessorProperty& operator=(const AccessorProperty& other) { return *this = other(); }

  operator T() const { return get_(); }
  T operator()() const { return get_(); }

  friend bool operator==(const AccessorProperty& property, const T& value) { return property() == value; }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};
