#pragma once
// The reason a Wayland call failed, from the errno it left, or, where it left none (many of libwayland's
// and libdecor's calls fail without one), what was tried: an error the program shows never ends in an
// empty reason.

#include <string>

namespace wayland {

// strerror(error), or `whatWasTried` when `error` is 0.
std::string SystemReason(int error, const std::string& whatWasTried);

}  // namespace wayland
