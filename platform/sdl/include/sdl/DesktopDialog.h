#pragma once
// An error box drawn by the desktop's own dialog program, for desktops where SDL cannot draw one: its X11
// box needs X core fonts, which many desktops no longer install. SDL then tries zenity itself, but with
// options that some versions of zenity refuse, and never kdialog.

#include <string>

namespace sdl {

// Shows the message with the first of zenity and kdialog that can be started, and waits until the user
// has closed it. Returns false when neither could be started.
bool ShowDesktopErrorDialog(const std::string& title, const std::string& message);

}  // namespace sdl
