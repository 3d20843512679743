#pragma once
// Turns a window's pointer input into the controls' mouse events, the way the framework's controls
// receive them: moves and presses go to the topmost visible control under the pointer; the control
// that got a press keeps the mouse while any button is held; a click is a primary press and its release
// inside the same control, and the second press of a double click brings no click. With every event the
// backend says which buttons its platform has down, so that no press outlives a release the backend
// never saw.

#include "vcl/Controls.h"

class TForm;

namespace vcl {

class InputDispatcher {
 public:
  explicit InputDispatcher(TForm& form) : form_(form) {}

  // Positions are in the form's client pixels. A double click's second press has `doubleClick` set.
  // `held`: the buttons the platform says are down with this event (ssLeft, ssRight, ssMiddle): a press's
  // own button among them, a release's no longer. A button held here that the platform no longer reports
  // is let go without a click; one the platform reports that never went down here (pressed outside the
  // window) is no press.
  void MouseMove(int x, int y, TShiftState held);
  void MouseDown(TMouseButton button, int x, int y, bool doubleClick, TShiftState held);
  void MouseUp(TMouseButton button, int x, int y, TShiftState held);
  // The system took the pointer away while a button was held (another window took the capture, a gesture
  // took over, the window lost the button): every press ends without a click, and the capture is over.
  void CancelPress();

  // Forgets a control that is going away, so that no event reaches it afterwards.
  void Forget(TControl* control);

 private:
  // The topmost visible control at a point, or the form itself where it shows bare.
  TControl* ControlAt(int x, int y) const;
  // Whether a point of the form's client area lies on a control (or the form) that shows.
  bool Contains(TControl* control, int x, int y) const;
  void UpdateCursor(TControl* control);
  // Lets go, without a click, of every button held here that `held` does not have; once none is left,
  // the capture is over.
  void Reconcile(TShiftState held);
  // Ends a button's press without a click.
  void LetGo(TShiftStateValue button);
  // A point of the form's client area in a control's own coordinates.
  TPoint ToControl(const TControl* control, int x, int y) const;

  TForm& form_;
  // The control that got the press holds the mouse until the last button is released.
  TControl* captured_ = nullptr;
  // A primary press that may still become a click when released.
  TControl* clickCandidate_ = nullptr;
  // A double click counts only where its first press went.
  TControl* lastPressed_ = nullptr;
  // The buttons whose press went to the form and has not ended.
  TShiftState buttons_;
};

// The state a button being down adds to a TShiftState.
TShiftStateValue HeldState(TMouseButton button);

}  // namespace vcl
