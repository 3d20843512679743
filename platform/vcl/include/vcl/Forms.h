#pragma once
// Forms, their stored designs, and the application object that creates them and runs the message loop.

#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Dispatcher.h"
#include "vcl/Platform.h"
#include "vcl/SysUtils.h"

enum TFormBorderStyle { bsNone, bsToolWindow };
enum TPosition { poDesigned, poDesktopCenter };
enum TCloseAction { caNone, caHide, caFree };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

// What a form's design stores; a form applies it before its own constructor body runs.
struct TFormDesign {
  int Left = 0;
  int Top = 0;
  TFormBorderStyle BorderStyle = bsToolWindow;
  std::string Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TColor Color = clBtnFace;
  struct {
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontStyles Style;
  } Font;
  TPosition Position = poDesigned;
  // False: OnCreate fires after the constructor body of the form's class, not inside the base's; the
  // old order is not supported, since C++ cannot call into a class whose constructor has not run.
  bool OldCreateOrder = false;
  TNotifyEvent OnCreate;
  TCloseEvent OnClose;
  int PixelsPerInch = 96;
  int TextHeight = 13;
};

// A top-level window. Width and Height are the outer size, frame included; the client area is what is
// left inside the frame the border style draws (a tool window: 3 pixels each side and an 18-pixel
// caption), and it is what the backend's window shows.
class TForm : public TWinControl {
 public:
  TForm(TComponent* AOwner, const TFormDesign& design);
  ~TForm() override;

  AccessorProperty<int> ClientWidth;
  AccessorProperty<int> ClientHeight;
  Property<TFormBorderStyle> BorderStyle;
  Property<TPosition> Position;
  const bool OldCreateOrder;
  const int PixelsPerInch;
  const int TextHeight;

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;

  // Called by the application once the most derived constructor has finished: fires OnCreate.
  void AfterConstruction();
  void Show();
  // Asks OnClose; unless it answers caNone the window goes, and closing the main form ends the application.
  // Closed from inside a dispatch (an event handler), the window goes once that dispatch has returned, so
  // that the backend never finds the window it is dispatching for gone under it.
  void Close();

  void Paint(TCanvas& canvas) override;
  void Invalidate() override;
  void InvalidateRect(const TRect& rect) override;
  // The client areas that changed since the last call, to be painted now; empty when nothing changed.
  std::vector<TRect> TakeInvalidRegion();
  // Paints part of the client area: the form's colour (unless a control hides all of it), then the
  // controls on it.
  void PaintRegion(TCanvas& canvas, const TRect& area);
  // Paints what changed on the window's surface and has the window show it. A paint that throws leaves
  // what it did not paint invalid, for the next paint.
  void PaintChanges();
  // The window's scale changed while it is shown (a monitor of another DPI, the page's zoom or pixel
  // ratio, an output of another scale): the one way every backend reports it, once its window's Scale()
  // is the new one. The window is fitted to the client area at that scale (SetClientSize), then all of it
  // is painted once, now; what the form shows (a control lit or held) stays.
  void ScaleChanged();
  // The window's pixels are all new (a buffer of a new size, a restored context): the whole window is
  // painted at once. Inside the refit of a scale change it is only marked, for the one paint that follows.
  void SurfaceReplaced();

  vcl::InputDispatcher& Input() { return input_; }
  vcl::FormWindow* Window() const { return window_.get(); }

 protected:
  void TextChanged() override;
  void BoundsChanged() override;
  void ControlRemoved(TControl* control) override;

 private:
  friend class TApplication;
  struct Frame {
    int Border;
    int Caption;
  };
  Frame FrameOf() const;
  // Adds an area to the invalid region, without asking for a paint.
  void AddInvalid(const TRect& area);
  // The window's client area in design units: the client area of the form's model, or more where the
  // system's frame left the window more.
  TRect WindowArea() const;
  // Lets the window of a closed form go; the application's release of closed forms calls it.
  void ReleaseIfClosed();

  std::vector<TRect> invalid_;
  // Whether the window was asked to paint what is invalid since the region was last taken for painting.
  bool paintAsked_ = false;
  // Whether the window is being refitted to a new scale, which paints once it is done.
  bool refitting_ = false;
  vcl::InputDispatcher input_;
  std::unique_ptr<vcl::FormWindow> window_;
  bool closed_ = false;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Takes what the backend offers: the platform Initialize brings up, and the program's name. Once the
  // application is initialised it throws Exception: the platform it brought up is the one it keeps.
  void UseBackend(vcl::Backend backend);
  // Brings up the platform: the display, the fonts. Throws Exception when there is none to be had.
  void Initialize();

  // Creates a form owned by the application. The variable is filled before the form's constructor runs,
  // as code inside the constructor may use it; the first form created becomes the main form.
  template <typename FormClass>
  void CreateForm(FormClass*& reference);

  // Shows the main form and runs the message loop until the application is terminated.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Tells the user about an exception: on standard error, and in an error box titled with the Title.
  void ShowException(const Exception* E);
  // Runs an event handler; an exception of any type escaping it is shown and the program goes on. Nothing
  // escapes the guard, not even from OnException or the error box.
  template <typename Handler>
  void Guard(Handler&& handler);
  // Every call a backend makes into the program (input, a close, a paint) goes through here: it runs under
  // the guard, and once the outermost dispatch returns, the windows of forms closed in it go.
  template <typename Handler>
  void Dispatch(Handler&& handler);
  // Lets the windows of closed forms go. It counts as a dispatch: a window's destruction may send messages
  // that start a dispatch, which must not release forms under this one; what it closes is released here.
  void ReleaseClosedForms();
  // Paints what changed in every shown form; a backend calls it once the input at hand is handled.
  void PaintChanges();
  bool Dispatching() const { return dispatchDepth_ > 0; }

  TForm* MainForm() const { return mainForm_; }
  vcl::Platform* PlatformIfInitialized() const { return platform_.get(); }

  // The name the desktop shows for the program; at first the executable's name.
  Property<std::string> Title;
  // Called for an exception that an event handler let escape, in place of showing it.
  TExceptionEvent OnException;

 protected:
  void ComponentRemoved(TComponent* component) override;

 private:
  friend class TForm;
  // The forms with a window, whoever owns them: what a dispatch and a paint go through.
  std::vector<TForm*> shownForms_;
  // What the guard does with the exception it caught: OnException's, or shown.
  void HandleException(std::exception_ptr error) noexcept;
  void Report(Exception* E);
  // Counts a dispatch for as long as it lasts, however it ends: an error of the page's script is no C++
  // exception, and unwinds through the guard.
  struct DispatchScope {
    int& depth;
    explicit DispatchScope(int& d) : depth(d) { ++depth; }
    ~DispatchScope() { --depth; }
  };

  vcl::Backend backend_;
  std::unique_ptr<vcl::Platform> platform_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int dispatchDepth_ = 0;
};

extern TApplication* Application;

template <typename FormClass>
void TApplication::CreateForm(FormClass*& reference) {
  void* memory = ::operator new(sizeof(FormClass));
  reference = static_cast<FormClass*>(memory);
  FormClass* form;
  try {
    form = new (memory) FormClass(this);
  } catch (...) {
    ::operator delete(memory);
    reference = nullptr;
    throw;
  }
  try {
    form->AfterConstruction();
  } catch (...) {
    delete form;
    reference = nullptr;
    throw;
  }
  if (!mainForm_) mainForm_ = form;
}

template <typename Handler>
void TApplication::Guard(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

template <typename Handler>
void TApplication::Dispatch(Handler&& handler) {
  {
    DispatchScope scope(dispatchDepth_);
    Guard(handler);
  }
  if (!Dispatching()) ReleaseClosedForms();
}
