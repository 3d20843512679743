/*
 * Routes a form's mouse input to its controls and decides when a press becomes a click. Moves,
 * presses and releases first reconcile the remembered buttons with those the caller says are held.
 * Moves and presses then go to the captured control, or to the one under the pointer, in that
 * control's coordinates. Handlers run inside Application->Guard, after the press state is updated.
 */
#include "vcl/Dispatcher.h"

#include "vcl/Forms.h"

namespace vcl {

TShiftStateValue HeldState(TMouseButton button) {
  switch (button) {
    case mbRight: return ssRight;
    case mbMiddle: return ssMiddle;
    case mbLeft: break;
  }
  return ssLeft;
}

namespace {

constexpr TShiftStateValue MouseButtons[] = {ssLeft, ssRight, ssMiddle};

bool AnyButtonHeld(TShiftState shift) {
  return shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
}

}  // namespace

TControl* InputDispatcher::ControlAt(int x, int y) const {
  TControl* control = form_.ControlAtPos({x, y});
  return control ? control : &form_;
}

// The form is tested by its client area because its bounds are in screen coordinates.
bool InputDispatcher::Contains(TControl* control, int x, int y) const {
  const TRect area = control == &form_ ? form_.ClientRect() : control->BoundsRect();
  return control->Visible && area.Contains({x, y});
}

// Only drops buttons whose release was missed; one held but never pressed here is not added.
void InputDispatcher::Reconcile(TShiftState held) {
  for (const TShiftStateValue button : MouseButtons) {
    if (buttons_.Contains(button) && !held.Contains(button)) LetGo(button);
  }
}

void InputDispatcher::LetGo(TShiftStateValue button) {
  buttons_ >> button;
  if (button == ssLeft) clickCandidate_ = nullptr;
  // Capture lasts until the last button is up: with left and right down, releasing right keeps the
  // target.
  if (!AnyButtonHeld(buttons_)) captured_ = nullptr;
}

void InputDispatcher::MouseMove(int x, int y, TShiftState held) {
  Reconcile(held);
  TControl* target = captured_ ? captured_ : ControlAt(x, y);
  UpdateCursor(target);
  const TShiftState shift = buttons_;
  const TPoint at = ToControl(target, x, y);
  Application->Guard([&] { target->MouseMove(shift, at.X, at.Y); });
}

void InputDispatcher::MouseDown(TMouseButton button, int x, int y, bool doubleClick, TShiftState held) {
  Reconcile(held);
  // Already held: its release never came here, so that press ended without a click where it was.
  if (buttons_.Contains(HeldState(button))) LetGo(HeldState(button));
  TControl* target = captured_ ? captured_ : ControlAt(x, y);
  // A second press on another control counts as a plain press, so it can still click.
  doubleClick = doubleClick && target == lastPressed_;
  lastPressed_ = target;
  captured_ = target;
  buttons_ << HeldState(button);
  // A double click leaves no candidate, so its second release raises no further Click.
  if (button == mbLeft) clickCandidate_ = doubleClick ? nullptr : target;

  TShiftState shift = buttons_;
  if (doubleClick) shift << ssDouble;
  const TPoint at = ToControl(target, x, y);
  Application->Guard([&] { target->MouseDown(button, shift, at.X, at.Y); });
}

void InputDispatcher::MouseUp(TMouseButton button, int x, int y, TShiftState held) {
  // The button released is no longer among those held, and its release is what follows here.
  Reconcile(held << HeldState(button));
  // Taken before LetGo clears the candidate; the handler then runs with the press already ended.
  TControl* clicked = nullptr;
  if (button == mbLeft && clickCandidate_ && Contains(clickCandidate_, x, y)) clicked = clickCandidate_;
  LetGo(HeldState(button));
  if (clicked) Application->Guard([&] { clicked->Click(); });
}

void InputDispatcher::CancelPress() {
  buttons_ = TShiftState();
  captured_ = nullptr;
  clickCandidate_ = nullptr;
}

TPoint InputDispatcher::ToControl(const TControl* control, int x, int y) const {
  // The form's own Left and Top are where it is on the screen; its client area starts at 0, 0.
  if (control == &form_) return {x, y};
  return {x - control->Left, y - control->Top};
}

// Called when a control leaves the form, so that no later event reaches a dead pointer.
void InputDispatcher::Forget(TControl* control) {
  if (captured_ == control) captured_ = nullptr;
  if (clickCandidate_ == control) clickCandidate_ = nullptr;
  if (lastPressed_ == control) lastPressed_ = nullptr;
}

void InputDispatcher::UpdateCursor(TControl* control) {
  if (FormWindow* window = form_.Window()) window->SetCursor(control->Cursor);
}

}  // namespace vcl
