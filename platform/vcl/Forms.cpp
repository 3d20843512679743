#include "vcl/Forms.h"

#include <algorithm>
#include <cstdio>

#include "vcl/DeviceCanvas.h"

namespace {

// Built on first use, so the Application pointer below has an object to refer to during static
// initialisation.
TApplication& TheApplication() {
  static TApplication application(nullptr);
  return application;
}

}  // namespace

TApplication* Application = &TheApplication();

namespace vcl {

Platform& CurrentPlatform() {
  Platform* platform = Application->PlatformIfInitialized();
  if (!platform) throw Exception("The application has not been initialised");
  return *platform;
}

}  // namespace vcl

TForm::TForm(TComponent* AOwner, const TFormDesign& design)
    : TWinControl(AOwner),
      ClientWidth([this] { return Width - 2 * FrameOf().Border; },
                  [this](int width) { Width = width + 2 * FrameOf().Border; }),
      ClientHeight([this] { return Height - FrameOf().Caption - 2 * FrameOf().Border; },
                   [this](int height) { Height = height + FrameOf().Caption + 2 * FrameOf().Border; }),
      BorderStyle(design.BorderStyle, nullptr),
      Position(design.Position, nullptr),
      OldCreateOrder(design.OldCreateOrder),
      PixelsPerInch(design.PixelsPerInch),
      TextHeight(design.TextHeight),
      OnCreate(design.OnCreate),
      OnClose(design.OnClose),
      input_(*this) {
  Left = design.Left;
  Top = design.Top;
  Caption = design.Caption;
  // The setter adds the frame to get the outer Width, so BorderStyle must already be set, as the
  // initialiser list ensures.
  ClientWidth = design.ClientWidth;
  ClientHeight = design.ClientHeight;
  Color = design.Color;
  Font->Name = design.Font.Name;
  Font->Height = design.Font.Height;
  Font->Color = design.Font.Color;
  Font->Charset = design.Font.Charset;
  Font->Style = design.Font.Style;
  // OnCreate inside this constructor would run the handler of a form class not constructed yet.
  if (OldCreateOrder) throw Exception("A form's OnCreate can only fire after its constructor");
}

// Leaves the list PaintChanges walks. Forms destroyed by ~TApplication can do this too, as its
// body runs while shownForms_ still exists.
TForm::~TForm() { std::erase(Application->shownForms_, this); }

void TForm::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

TForm::Frame TForm::FrameOf() const {
  switch (BorderStyle()) {
    case bsToolWindow: return {3, 18};
    case bsNone: break;
  }
  return {0, 0};
}

void TForm::Show() {
  // Showing a form again before its pending release cancels the close and keeps the existing
  // window.
  closed_ = false;
  if (!window_) {
    window_ = vcl::CurrentPlatform().ShowWindow(*this);
    Application->shownForms_.push_back(this);
  }
  Invalidate();
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  closed_ = true;
  if (Application->MainForm() == this) Application->Terminate();
  if (!Application->Dispatching()) Application->ReleaseClosedForms();
}

void TForm::ReleaseIfClosed() {
  if (!closed_) return;
  closed_ = false;
  invalid_.clear();
  paintAsked_ = false;
  window_.reset();
  std::erase(Application->shownForms_, this);
}

void TForm::Paint(TCanvas& canvas) { canvas.FillRect(ClientRect(), Color); }

void TForm::Invalidate() { InvalidateRect(WindowArea()); }

TRect TForm::WindowArea() const {
  const TSize extent = window_ ? window_->ClientExtent() : TSize{};
  return {0, 0, std::max<int>(ClientWidth, extent.cx), std::max<int>(ClientHeight, extent.cy)};
}

void TForm::InvalidateRect(const TRect& rect) {
  const TRect visible = rect.Intersection(WindowArea());
  if (visible.IsEmpty()) return;
  AddInvalid(visible);
  if (!paintAsked_ && window_ && !closed_) {
    paintAsked_ = true;
    window_->PaintRequested();
  }
}

void TForm::AddInvalid(const TRect& area) {
  // Overlapping areas merge, so that no pixel is painted twice.
  TRect merged = area;
  for (auto area = invalid_.begin(); area != invalid_.end();) {
    if (area->Intersects(merged)) {
      merged = merged.Union(*area);
      invalid_.erase(area);
      area = invalid_.begin();
    } else {
      ++area;
    }
  }
  invalid_.push_back(merged);
}

std::vector<TRect> TForm::TakeInvalidRegion() {
  paintAsked_ = false;
  return std::exchange(invalid_, {});
}

void TForm::PaintRegion(TCanvas& canvas, const TRect& area) {
  canvas.SetOrigin({0, 0});
  canvas.SetClipRect(area);
  // A panel's own area, the usual one to change, would otherwise be filled twice.
  if (!ChildCovers(area)) Paint(canvas);
  PaintChildren(canvas, {0, 0}, area);
}

void TForm::PaintChanges() {
  if (!window_ || closed_ || invalid_.empty()) return;
  const std::vector<TRect> region = TakeInvalidRegion();
  const vcl::DeviceScale scale = window_->Scale();
  std::vector<TRect> shown;
  try {
    vcl::DeviceCanvas canvas(window_->BeginPaint(), scale);
    for (const TRect& area : region) {
      PaintRegion(canvas, area);
      shown.push_back(scale.ToDevice(area));
    }
  } catch (...) {
    // What was not painted waits for the next paint, which comes when the loop next paints: asking for
    // one now would repeat a paint that keeps failing without end.
    for (std::size_t area = shown.size(); area < region.size(); ++area) AddInvalid(region[area]);
    if (!shown.empty()) window_->EndPaint(shown);
    throw;
  }
  window_->EndPaint(shown);
}

void TForm::ScaleChanged() {
  if (!window_ || closed_) return;
  refitting_ = true;
  try {
    window_->SetClientSize(ClientWidth, ClientHeight);
  } catch (...) {
    refitting_ = false;
    throw;
  }
  refitting_ = false;
  // What was painted at the old scale is all wrong now, whether or not the refit made a new buffer.
  AddInvalid(WindowArea());
  PaintChanges();
}

void TForm::SurfaceReplaced() {
  if (!window_ || closed_) return;
  AddInvalid(WindowArea());
  if (!refitting_) PaintChanges();
}

void TForm::TextChanged() {
  if (window_) window_->SetTitle(Caption);
}

void TForm::BoundsChanged() {
  if (window_) window_->SetClientSize(ClientWidth, ClientHeight);
  Invalidate();
}

void TForm::ControlRemoved(TControl* control) {
  // The control may be halfway through its destructor, so only its address and its TControl bounds
  // are used.
  input_.Forget(control);
  InvalidateRect(control->BoundsRect());
}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), Title("", nullptr) {}

void TApplication::UseBackend(vcl::Backend backend) {
  if (platform_) throw Exception("A backend was given to an application already initialised");
  if (Title().empty()) Title = backend.ProgramName;
  backend_ = std::move(backend);
}

void TApplication::ComponentRemoved(TComponent* component) {
  // A main form deleted early is forgotten, and Run then returns at once.
  if (component == mainForm_) mainForm_ = nullptr;
}

TApplication::~TApplication() {
  // The forms' windows belong to the platform, so they go first.
  DestroyComponents();
}

void TApplication::Initialize() {
  if (platform_) return;
  if (!backend_.CreatePlatform) throw Exception("No platform was given to the application");
  platform_ = backend_.CreatePlatform();
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  vcl::CurrentPlatform().RunMessageLoop();
}

void TApplication::PaintChanges() {
  Dispatch([this] {
    for (TForm* form : shownForms_) form->PaintChanges();
  });
}

void TApplication::ReleaseClosedForms() {
  DispatchScope scope(dispatchDepth_);
  Guard([this] {
    // Each found afresh, from the last: releasing one may close or release others.
    for (;;) {
      const auto found =
          std::find_if(shownForms_.rbegin(), shownForms_.rend(), [](const TForm* form) { return form->closed_; });
      if (found == shownForms_.rend()) return;
      (*found)->ReleaseIfClosed();
    }
  });
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (Exception& framework) {
      Report(&framework);
    } catch (const std::exception& library) {
      Exception wrapped(library.what());
      Report(&wrapped);
    } catch (...) {
      Exception unknown("An error of an unknown kind");
      Report(&unknown);
    }
  } catch (...) {
    // Nothing may escape into the backend (on Windows, a window procedure): an error box that cannot be
    // shown ends here, its message written to standard error already.
  }
}

void TApplication::Report(Exception* E) {
  if (OnException) {
    // The program's handler may itself throw; then the error is shown as if it had none.
    try {
      OnException(this, E);
      return;
    } catch (...) {
    }
  }
  ShowException(E);
}

void TApplication::ShowException(const Exception* E) {
  const std::string message = E ? E->Message() : "Unknown error";
  // Written to stderr first, so the message is reported even when there is no platform to show a
  // box.
  std::fprintf(stderr, "%s: %s\n", Title().c_str(), message.c_str());
  if (platform_) platform_->ShowErrorBox(Title, message);
}
