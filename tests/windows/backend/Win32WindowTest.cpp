// The Windows backend's window, driven with the messages the system sends it: the frame and the
// client area, painting through the off-screen buffer, mouse input in design units, capture, double
// clicks, the cursor, a change of DPI, and an exception from a handler.

#include <string>
#include <thread>
#include <vector>

// The layer's headers come before anything that may bring in windows.h (see win32/WindowsApi.h).
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win32/Win32Platform.h"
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
    platform().PaintChanges();
    UpdateWindow(handle());
  }

  static win32::Win32Platform& platform() { return static_cast<win32::Win32Platform&>(vcl::CurrentPlatform()); }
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
  platform().PaintChanges();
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

TEST_F(Win32WindowTest, ACaptureTakenAwayEndsThePressWithoutAClick) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  ReleaseCapture();  // as when another window takes the mouse
  Send(WM_LBUTTONUP, 0, At(20, 20));
  Send(WM_MOUSEMOVE, 0, At(200, 200));  // the bare form: the panel no longer holds the mouse
  EXPECT_EQ(events, (std::vector<std::string>{"left down"}));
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

TEST_F(Win32WindowTest, ANewDpiRescalesTheWindowTheBoardAndThePointer) {
  RECT outer{};
  GetWindowRect(handle(), &outer);
  RECT suggested{outer.left, outer.top, outer.left + 750, outer.top + 580};
  Send(WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
  UpdateWindow(handle());

  GetWindowRect(handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 750);
  EXPECT_EQ(outer.bottom - outer.top, 580);
  EXPECT_EQ(Pixel(handle(), 19, 30), RGB(0, 0, 255));  // the panel now starts at 20
  EXPECT_EQ(Pixel(handle(), 23, 30), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(handle(), 20 + 114, 60), RGB(128, 128, 128));
  Send(WM_MOUSEMOVE, 0, At(41, 61));
  EXPECT_EQ(events, (std::vector<std::string>{"move 10,20"}));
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

}  // namespace
