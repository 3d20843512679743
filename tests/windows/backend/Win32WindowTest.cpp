// The Windows backend's window, driven with the messages the system sends it: the frame and the
// client area, painting through the off-screen buffer, mouse input in design units, capture and a press
// the system cancels, double clicks, the cursor, a change of DPI, exceptions from handlers, and a close
// from inside one; and the DPI functions Windows 7 and 8.1 lack, found and not found, at the system's DPI
// and at another one.

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The layer's headers come before anything that may bring in windows.h (see win32/WindowsApi.h).
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win32/DpiFunctions.h"
#include "win32/Win32Window.h"

#include <gtest/gtest.h>

namespace {

TFormDesign BoardDesign() {
  TFormDesign design;
  design.BorderStyle = bsToolWindow;
  design.Caption = "Board";
  design.Color = clBlue;
  design.Position = poDesktopCenter;
  return design;
}

COLORREF Pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class Win32WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Application->Initialize(); }
  ~Win32WindowTest() override { Application->OnException = nullptr; }

  void SetUp() override {
    form.Width = 375;
    form.Height = 290;
    panel->Parent = &form;
    panel->SetBounds(10, 10, 58, 58);
    panel->Color = clWhite;
    panel->Cursor = crHandPoint;
    panel->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
      events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    panel->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int, int) {
      events.push_back(std::string(button == mbLeft ? "left" : "right") + " down" +
                       (shift.Contains(ssDouble) ? " double" : ""));
    };
    panel->OnClick = [this](TObject*) { events.push_back("click"); };
    form.Show();
    Paint();
  }

  // Paints what changed, as the message loop does before it waits, and has it reach the screen.
  void Paint() {
    Application->PaintChanges();
    UpdateWindow(handle());
  }

  HWND handle() const { return static_cast<win32::Win32Window*>(form.Window())->Handle(); }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(handle(), message, wParam, lParam); }

  TForm form{nullptr, BoardDesign()};
  TPanel* panel = new TPanel(&form);
  std::vector<std::string> events;
};

TEST_F(Win32WindowTest, ToolWindowOfTheFormsOuterSizeWithTheSystemsFrame) {
  RECT outer{}, client{};
  GetWindowRect(handle(), &outer);
  GetClientRect(handle(), &client);
  EXPECT_EQ(outer.right - outer.left, 375);
  EXPECT_EQ(outer.bottom - outer.top, 290);

  const auto style = static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(handle(), GWL_EXSTYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
            static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(exStyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW), static_cast<DWORD>(WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
  EXPECT_TRUE(GetClassLongPtrW(handle(), GCL_STYLE) & CS_DBLCLKS);

  // The client area is what the frame leaves of the outer size.
  RECT frame = client;
  AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, GetDpiForWindow(handle()));
  EXPECT_EQ(frame.right - frame.left, 375);
  EXPECT_EQ(frame.bottom - frame.top, 290);

  wchar_t title[32] = {};
  GetWindowTextW(handle(), title, 32);
  EXPECT_STREQ(title, L"Board");
  form.Caption = "Kordevan";
  GetWindowTextW(handle(), title, 32);
  EXPECT_STREQ(title, L"Kordevan");
}

TEST_F(Win32WindowTest, PaintsTheFormFromTheBufferAndOnlyWhatChanged) {
  RECT client{};
  GetClientRect(handle(), &client);
  EXPECT_EQ(Pixel(handle(), 2, 2), RGB(0, 0, 255));
  // Also the strip that the system's frame leaves beyond the layer's model of the client area.
  EXPECT_EQ(Pixel(handle(), client.right - 1, client.bottom - 1), RGB(0, 0, 255));
  EXPECT_EQ(Pixel(handle(), 12, 12), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(handle(), 10 + 57, 30), RGB(128, 128, 128));  // the bevel's dark side

  panel->Color = clRed;
  Application->PaintChanges();
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(handle(), &update, FALSE));
  EXPECT_EQ(update.left, 10);
  EXPECT_EQ(update.top, 10);
  EXPECT_EQ(update.right, 68);
  EXPECT_EQ(update.bottom, 68);
  UpdateWindow(handle());
  EXPECT_EQ(Pixel(handle(), 12, 12), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(handle(), 2, 2), RGB(0, 0, 255));
}

TEST_F(Win32WindowTest, AMoveMessageThatDoesNotMoveThePointerIsNoMove) {
  Send(WM_MOUSEMOVE, 0, At(20, 30));
  Send(WM_MOUSEMOVE, 0, At(20, 30));
  Send(WM_MOUSEMOVE, 0, At(21, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"move 10,20", "move 11,20"}));
}

TEST_F(Win32WindowTest, APressCapturesTheMouseUntilTheLastButtonIsUp) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  EXPECT_EQ(GetCapture(), handle());
  Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, At(20, 20));
  Send(WM_LBUTTONUP, MK_RBUTTON, At(20, 20));
  EXPECT_EQ(GetCapture(), handle());
  Send(WM_RBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"left down", "right down", "click"}));
}

// The buttons a message says are down decide: a move that says none ends the press whose release went
// elsewhere, without a click, and the window lets the mouse go.
TEST_F(Win32WindowTest, AMoveThatReportsNoButtonEndsThePressWithoutAClick) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  Send(WM_MOUSEMOVE, 0, At(20, 20));
  EXPECT_EQ(GetCapture(), nullptr);
  Send(WM_LBUTTONUP, 0, At(20, 20));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  Send(WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(events, (std::vector<std::string>{"left down", "move 10,10", "left down", "click"}));
}

TEST_F(Win32WindowTest, ReleasingOutsideThePanelIsNoClick) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(500, 20));  // captured: the panel still hears of it
  Send(WM_LBUTTONUP, 0, At(500, 20));
  EXPECT_EQ(events, (std::vector<std::string>{"left down", "move 490,10"}));
}

TEST_F(Win32WindowTest, TheSecondPressOfADoubleClickBringsNoClick) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  Send(WM_LBUTTONUP, 0, At(20, 20));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(20, 20));
  Send(WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_EQ(events, (std::vector<std::string>{"left down", "click", "left down double"}));
}

// However the system takes the mouse away from a press, the release that follows on the panel is no click,
// the panel no longer holds the mouse, and the next press and release click as usual.
TEST_F(Win32WindowTest, APressTheSystemCancelsEndsWithoutAClick) {
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  struct Case {
    const char* how;
    std::function<void()> cancel;
  };
  const Case cases[] = {
      {"another window takes the capture", [&] { SetCapture(other); }},
      {"the capture is released", [] { ReleaseCapture(); }},
      {"the system cancels the mode", [&] { Send(WM_CANCELMODE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    events.clear();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    c.cancel();
    EXPECT_NE(GetCapture(), handle());
    Send(WM_LBUTTONUP, 0, At(20, 20));
    Send(WM_MOUSEMOVE, 0, At(200, 200));  // the bare form
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(21, 20));
    Send(WM_LBUTTONUP, 0, At(21, 20));
    ReleaseCapture();
    EXPECT_EQ(events, (std::vector<std::string>{"left down", "left down", "click"}));
  }
  DestroyWindow(other);
}

TEST_F(Win32WindowTest, TheHandOverPanelsTheArrowElsewhere) {
  const LPARAM inClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
  Send(WM_MOUSEMOVE, 0, At(20, 20));
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle()), inClient), TRUE);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  Send(WM_MOUSEMOVE, 0, At(200, 200));
  Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle()), inClient);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

// A panel that counts how often it is painted.
class CountingPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void Paint(TCanvas& canvas) override {
    ++paints;
    TPanel::Paint(canvas);
  }
  int paints = 0;
};

TEST_F(Win32WindowTest, ANewDpiRescalesTheWindowTheBoardAndThePointer) {
  auto* counted = new CountingPanel(&form);
  counted->Parent = &form;
  counted->SetBounds(100, 10, 40, 40);
  Paint();
  counted->paints = 0;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));  // held on the panel as the DPI changes

  // The system suggests a place and a size of its own (where the pointer is, on the new monitor), not the
  // ones the window would work out from its outer size at 192 DPI (750 x 580, where it is).
  RECT outer{};
  GetWindowRect(handle(), &outer);
  const RECT suggested{outer.left + 40, outer.top + 30, outer.left + 40 + 760, outer.top + 30 + 592};
  Send(WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  Paint();
  EXPECT_EQ(counted->paints, 1);  // refitted and painted once, at once

  GetWindowRect(handle(), &outer);
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
  EXPECT_EQ(Pixel(handle(), 19, 30), RGB(0, 0, 255));  // the panel now starts at 20
  EXPECT_EQ(Pixel(handle(), 23, 30), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(handle(), 20 + 114, 60), RGB(128, 128, 128));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(41, 61));
  Send(WM_LBUTTONUP, 0, At(41, 61));
  EXPECT_EQ(events, (std::vector<std::string>{"left down", "move 10,20", "click"}));
}

TEST_F(Win32WindowTest, AnExceptionFromAHandlerIsShownAndTheWindowGoesOn) {
  form.OnClose = [](TObject*, TCloseAction&) { throw Exception("Cannot close now"); };
  // The error box waits for the user: a second thread finds it by its title and answers it.
  const std::wstring title(Application->Title().begin(), Application->Title().end());
  bool answered = false;
  std::thread user([&] {
    for (int attempt = 0; attempt < 500 && !answered; attempt++) {
      if (HWND box = FindWindowW(L"#32770", title.c_str())) answered = PostMessageW(box, WM_COMMAND, IDOK, 0);
      Sleep(10);
    }
  });
  Send(WM_CLOSE, 0, 0);
  user.join();
  EXPECT_TRUE(answered);
  EXPECT_TRUE(IsWindow(handle()));
  EXPECT_FALSE(Application->Terminated());
}

// An exception of any type, from a control's handler or the form's, goes to the application's
// OnException (in place of the error box), and the window takes the next input as before.
TEST_F(Win32WindowTest, AnExceptionOfAnyTypeFromAHandlerIsHandledAndInputGoesOn) {
  std::vector<std::string> handled;
  Application->OnException = [&](TObject*, Exception* E) { handled.push_back(E->Message()); };
  struct Case {
    const char* thrown;
    std::function<void()> raise;
    std::string message;
  };
  const Case cases[] = {
      {"an int", [] { throw 42; }, "An error of an unknown kind"},
      {"a std::string", [] { throw std::string("not an exception"); }, "An error of an unknown kind"},
      {"a std::exception", [] { throw std::runtime_error("out of fonts"); }, "out of fonts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thrown);
    handled.clear();
    events.clear();
    panel->OnClick = [&](TObject*) { c.raise(); };
    form.OnClose = [&](TObject*, TCloseAction&) { c.raise(); };
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    Send(WM_LBUTTONUP, 0, At(20, 20));
    // The form's OnClose runs in no guard of the dispatcher's: the window's own dispatch catches it.
    Send(WM_CLOSE, 0, 0);
    Send(WM_MOUSEMOVE, 0, At(30, 30));
    EXPECT_EQ(handled, (std::vector<std::string>{c.message, c.message}));
    EXPECT_EQ(events, (std::vector<std::string>{"left down", "move 20,20"}));
    EXPECT_TRUE(IsWindow(handle()));
  }
}

// A form whose panel closes it when clicked, and sees whether its window is still there right after.
class ClosingForm : public TForm {
 public:
  explicit ClosingForm(TComponent* owner) : TForm(owner, BoardDesign()) {
    Width = 375;
    Height = 290;
    auto* panel = new TPanel(this);
    panel->Parent = this;
    panel->SetBounds(10, 10, 58, 58);
    panel->OnClick = [this](TObject*) {
      const HWND handle = Handle();
      Close();
      windowAfterClose = IsWindow(handle);
    };
  }
  HWND Handle() const { return static_cast<win32::Win32Window*>(Window())->Handle(); }

  bool windowAfterClose = false;
};

// Closing the main form ends the application for good, so this test has a process of its own
// (tests/windows/backend/CMakeLists.txt). Clicked through the message loop, the panel closes the main form
// from inside its window's own message: the window stays until that message is handled, then goes, and
// the loop ends.
TEST(MainFormTest, ClosedFromAHandlerItsWindowGoesAndTheLoopEnds) {
  Application->Initialize();
  ClosingForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  const HWND handle = form->Handle();
  PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  PostMessageW(handle, WM_LBUTTONUP, 0, At(20, 20));
  // Should the loop not end by itself, the system's quit message ends it, and the test fails.
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const DWORD loopThread = GetCurrentThreadId();
  std::thread watchdog([&] {
    if (WaitForSingleObject(done, 30000) == WAIT_TIMEOUT) PostThreadMessageW(loopThread, WM_QUIT, 0, 0);
  });
  Application->Run();
  SetEvent(done);
  watchdog.join();
  CloseHandle(done);

  EXPECT_TRUE(form->windowAfterClose);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(form->Window(), nullptr);
}

// Stand-ins for the functions each system has, with answers of their own that no fallback gives.
UINT WINAPI WindowOnAHighDpiMonitor(HWND) { return 192; }
HRESULT WINAPI MonitorAt120(HMONITOR, int, UINT* x, UINT* y) {
  *x = *y = 120;
  return S_OK;
}
HRESULT WINAPI MonitorUnknown(HMONITOR, int, UINT*, UINT*) { return E_INVALIDARG; }
int WINAPI MetricScaled(int index, UINT dpi) { return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), 96); }

template <typename Function>
FARPROC Address(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

bool Is(const wchar_t* module, const char* name, const wchar_t* dll, const char* function) {
  return std::wcscmp(module, dll) == 0 && std::strcmp(name, function) == 0;
}

// What each system finds, by the DLL it looks in and the name.
FARPROC Windows10(const wchar_t* module, const char* name) {
  if (Is(module, name, L"user32.dll", "GetDpiForWindow")) return Address(&WindowOnAHighDpiMonitor);
  if (Is(module, name, L"user32.dll", "GetSystemMetricsForDpi")) return Address(&MetricScaled);
  // Never asked while GetDpiForWindow is there.
  if (Is(module, name, L"shcore.dll", "GetDpiForMonitor")) return Address(&MonitorUnknown);
  return nullptr;
}
FARPROC Windows81(const wchar_t* module, const char* name) {
  return Is(module, name, L"shcore.dll", "GetDpiForMonitor") ? Address(&MonitorAt120) : nullptr;
}
FARPROC Windows81MonitorUnknown(const wchar_t* module, const char* name) {
  return Is(module, name, L"shcore.dll", "GetDpiForMonitor") ? Address(&MonitorUnknown) : nullptr;
}
FARPROC Windows7(const wchar_t*, const char*) { return nullptr; }

// The system DPI a process started by SystemDpiTest was started at.
constexpr char SystemDpiVariable[] = "KORDEVAN_SYSTEM_DPI";

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

int IconWidth(HWND window, WPARAM which) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

struct System {
  const char* name;
  win32::DpiFunctions::Lookup lookup;
  int dpi;  // 0: the screen's own
  bool scaledMetrics;
};

const System Systems[] = {
    {"Windows 10", &Windows10, 192, true},
    {"Windows 8.1", &Windows81, 120, false},
    {"Windows 8.1, the monitor not known", &Windows81MonitorUnknown, 0, false},
    {"Windows 7", &Windows7, 0, false},
};

// Each system's window: the DPI it finds, the outer size at that DPI, and the icons at the metrics it
// knows (scaled where GetSystemMetricsForDpi is there, the screen's own where it is not).
TEST(DpiFunctionsTest, EachSystemsWindowTakesTheDpiAndTheMetricsThatSystemHas) {
  // Started by SystemDpiTest, the process runs at the system DPI it was told.
  if (const char* systemDpi = std::getenv(SystemDpiVariable)) {
    ASSERT_EQ(SystemDpi(), std::atoi(systemDpi));
  }
  Application->Initialize();
  win32::Win32Fonts fonts;
  for (const System& system : Systems) {
    SCOPED_TRACE(system.name);
    const win32::DpiFunctions functions(system.lookup);
    TForm form(nullptr, BoardDesign());
    form.Width = 375;
    form.Height = 290;
    const win32::Win32Window window(form, fonts, functions);

    const int dpi = system.dpi ? system.dpi : SystemDpi();
    EXPECT_EQ(window.Scale().PixelsPerInch(), dpi);
    RECT outer{};
    GetWindowRect(window.Handle(), &outer);
    EXPECT_EQ(outer.right - outer.left, MulDiv(375, dpi, 96));
    EXPECT_EQ(outer.bottom - outer.top, MulDiv(290, dpi, 96));
    const auto metric = [&](int index) {
      return system.scaledMetrics ? MulDiv(GetSystemMetrics(index), dpi, 96) : GetSystemMetrics(index);
    };
    EXPECT_EQ(IconWidth(window.Handle(), ICON_BIG), metric(SM_CXICON));
    EXPECT_EQ(IconWidth(window.Handle(), ICON_SMALL), metric(SM_CXSMICON));
  }
}

// The names looked up are the ones the system exports (a misspelt one would never be found, and the
// fallback would stand in for it everywhere), and each is looked up once.
TEST(DpiFunctionsTest, LooksEachFunctionUpOnceByTheNameItsDllExports) {
  static std::vector<std::string> found;
  const win32::DpiFunctions functions([](const wchar_t* module, const char* name) {
    const FARPROC address = GetProcAddress(LoadLibraryW(module), name);
    found.push_back(std::string(name) + (address ? "" : " (missing)"));
    return address;
  });
  functions.DpiForWindow(GetDesktopWindow());
  functions.SystemMetricForDpi(SM_CXICON, 192);
  EXPECT_EQ(found, (std::vector<std::string>{"GetDpiForWindow", "GetDpiForMonitor", "GetSystemMetricsForDpi"}));
}

// Wine's system DPI, which a process reads from the registry as it starts, set for as long as this lives.
class SystemDpiSetting {
 public:
  explicit SystemDpiSetting(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    nullptr, &key_, nullptr);
    DWORD size = sizeof old_;
    hadOne_ = RegQueryValueExW(key_, Name, nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
    Set(dpi);
  }
  ~SystemDpiSetting() {
    if (hadOne_) {
      Set(old_);
    } else {
      RegDeleteValueW(key_, Name);
    }
    RegCloseKey(key_);
  }

 private:
  static constexpr wchar_t Name[] = L"LogPixels";
  void Set(DWORD dpi) { RegSetValueExW(key_, Name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi); }

  HKEY key_ = nullptr;
  DWORD old_ = 0;
  bool hadOne_ = false;
};

// This test program again, with a filter, in the environment it was started in: its exit status.
DWORD RunTests(const std::wstring& filter) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + filter;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    return GetLastError();
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

// The Windows 7 and 8.1 paths fall back on the system's DPI; at 96 a fallback that ignored it would pass.
// The DPI tests again, in a process started at a system DPI of 144. Wine keeps the setting in the prefix,
// which every test of the tree shares, so this test has a process of its own that runs while no other
// test does (tests/windows/backend/CMakeLists.txt).
TEST(SystemDpiTest, TheOlderSystemsPathsTakeASystemDpiOtherThan96) {
  const SystemDpiSetting setting(144);
  SetEnvironmentVariableA(SystemDpiVariable, "144");
  EXPECT_EQ(RunTests(L"DpiFunctionsTest.*"), 0u);
  SetEnvironmentVariableA(SystemDpiVariable, nullptr);
}

}  // namespace
