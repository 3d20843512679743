#pragma once
// A mouse as a platform keeps it: it knows which of its buttons are down and hands them to the form's
// dispatcher with every event, as a backend does. A release or a press the window never hears of (made
// over another window) changes what is down without an event.

#include "vcl/Dispatcher.h"

class Pointer {
 public:
  explicit Pointer(vcl::InputDispatcher& input) : input_(input) {}

  void Move(int x, int y) { input_.MouseMove(x, y, held_); }
  void Down(TMouseButton button, int x, int y, bool doubleClick = false) {
    held_ << vcl::HeldState(button);
    input_.MouseDown(button, x, y, doubleClick, held_);
  }
  void Up(TMouseButton button, int x, int y) {
    held_ >> vcl::HeldState(button);
    input_.MouseUp(button, x, y, held_);
  }
  void Click(int x, int y) {
    Down(mbLeft, x, y);
    Up(mbLeft, x, y);
  }
  // The button goes down or up where the window does not see it.
  void PressUnseen(TMouseButton button) { held_ << vcl::HeldState(button); }
  void ReleaseUnseen(TMouseButton button) { held_ >> vcl::HeldState(button); }

 private:
  vcl::InputDispatcher& input_;
  TShiftState held_;
};
