/*
 * Puts an errno value into words, or returns the caller's text for 0.
 */
#include "wayland/WaylandError.h"

#include <cstring>

namespace wayland {

std::string SystemReason(int error, const std::string& whatWasTried) {
  return error != 0 ? std::string(std::strerror(error)) : whatWasTried;
}

}  // namespace wayland
